#include "Tarnvik/Shell/Alert.h"

#include "Tarnvik/Shell/HostingWindowController.h"

#include <QCoro/QCoroSignal>
#include <QGuiApplication>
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

namespace {

// Owned by the caller, not deleted on close: the answer arrives queued on the box, which must still
// exist then. The first button is the default one (Return).
std::unique_ptr<QMessageBox> makeQuestionBox(const QString& message, const QString& informativeText,
    const QString& firstButton, const QString& secondButton)
{
    auto box = std::make_unique<QMessageBox>();
    box->setText(message);
    box->setInformativeText(informativeText);
    box->setDefaultButton(box->addButton(firstButton, QMessageBox::AcceptRole));
    box->addButton(secondButton, QMessageBox::RejectRole);
    return box;
}

// The box is open.
QCoro::Task<bool> answerOf(QMessageBox& box)
{
    QAbstractButton* first = box.defaultButton();
    co_await qCoro(&box, &QMessageBox::finished);
    co_return box.clickedButton() == first;
}

} // namespace

QCoro::Task<bool> presentAlert(
    QWindow& window, QString message, QString informativeText, QString firstButton, QString secondButton)
{
    if (!window.isVisible())
        co_return false;
    const auto box = makeQuestionBox(message, informativeText, firstButton, secondButton);
    box->setWindowModality(Qt::WindowModal);
    box->winId();
    box->windowHandle()->setTransientParent(&window);
    box->open();
    co_return co_await answerOf(*box);
}

QCoro::Task<bool> presentQuestion(
    QString message, QString informativeText, QString firstButton, QString secondButton)
{
    const auto box = makeQuestionBox(message, informativeText, firstButton, secondButton);
    // Above the recording's floating panels and region picker, and with the keyboard: Return answers.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(QGuiApplication::applicationDisplayName());
    box->open();
    box->raise();
    box->activateWindow();
    co_return co_await answerOf(*box);
}

} // namespace tarnvik::app
