#include "Tarnvik/Shell/Alert.h"

#include "Tarnvik/Shell/HostingWindowController.h"

#include <QCoro/QCoroSignal>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickView>

namespace tarnvik::app {

QCoro::Task<bool> presentAlert(HostingWindowController& controller, QString message, QString informativeText,
    QString firstButton, QString secondButton)
{
    return presentAlert(controller.window(), std::move(message), std::move(informativeText),
        std::move(firstButton), std::move(secondButton));
}

QCoro::Task<bool> presentAlert(
    QWindow& window, QString message, QString informativeText, QString firstButton, QString secondButton)
{
    if (!window.isVisible())
        co_return false;
    // Owned here, not deleted on close: the answer arrives queued on the box, which must still exist.
    const auto box = std::make_unique<QMessageBox>();
    box->setText(message);
    box->setInformativeText(informativeText);
    QPushButton* first = box->addButton(firstButton, QMessageBox::AcceptRole);
    box->addButton(secondButton, QMessageBox::RejectRole);
    box->setDefaultButton(first);
    box->setWindowModality(Qt::WindowModal);
    box->winId();
    box->windowHandle()->setTransientParent(&window);
    box->open();
    co_await qCoro(box.get(), &QMessageBox::finished);
    co_return box->clickedButton() == first;
}

} // namespace tarnvik::app
