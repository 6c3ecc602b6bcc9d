#include "Tarnvik/Shell/Alert.h"

#include "Tarnvik/Shell/HostingWindowController.h"

#include <QCoro/QCoroSignal>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickView>

namespace tarnvik::app {

QCoro::Task<AlertAnswer> askQuestion(QWindow& window, QString message, QString informativeText,
    QString firstButton, QString secondButton, SecondButtonRole secondRole)
{
    if (!window.isVisible())
        co_return AlertAnswer::dismissed;
    // Owned here, not deleted on close: the answer arrives queued on the box, which must still exist.
    const auto box = std::make_unique<QMessageBox>();
    box->setText(message);
    box->setInformativeText(informativeText);
    QPushButton* first = box->addButton(firstButton, QMessageBox::AcceptRole);
    QPushButton* second = nullptr;
    if (secondRole == SecondButtonRole::cancel) {
        // The box gives Escape and its closing to its one button of the reject role.
        second = box->addButton(secondButton, QMessageBox::RejectRole);
    } else {
        second = box->addButton(secondButton, QMessageBox::DestructiveRole);
        // An unseen Cancel takes Escape and the box's closing, which then choose nothing.
        box->addButton(QMessageBox::Cancel)->hide();
    }
    box->setDefaultButton(first);
    box->setWindowModality(Qt::WindowModal);
    box->winId();
    box->windowHandle()->setTransientParent(&window);
    box->open();
    co_await qCoro(box.get(), &QMessageBox::finished);
    if (box->clickedButton() == first)
        co_return AlertAnswer::firstButton;
    if (box->clickedButton() == second)
        co_return AlertAnswer::secondButton;
    co_return AlertAnswer::dismissed;
}

QCoro::Task<bool> presentAlert(HostingWindowController& controller, QString message, QString informativeText,
    QString firstButton, QString secondButton)
{
    return presentAlert(controller.window(), std::move(message), std::move(informativeText),
        std::move(firstButton), std::move(secondButton));
}

QCoro::Task<bool> presentAlert(
    QWindow& window, QString message, QString informativeText, QString firstButton, QString secondButton)
{
    co_return co_await askQuestion(window, std::move(message), std::move(informativeText),
        std::move(firstButton), std::move(secondButton), SecondButtonRole::cancel)
        == AlertAnswer::firstButton;
}

} // namespace tarnvik::app
