#include "Tarnvik/WindowKit/Alert.h"

#include "Tarnvik/WindowKit/HostingWindowController.h"

#include <QCoro/QCoroSignal>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickView>

namespace tarnvik::app {

namespace {

// Owned by the caller, not deleted on close: the answer arrives queued on the box, which must still
// exist then. The first button is the default one (Return).
struct QuestionBox {
    std::unique_ptr<QMessageBox> box = std::make_unique<QMessageBox>();
    QAbstractButton* first = nullptr;
    QAbstractButton* second = nullptr;
};

QuestionBox makeQuestionBox(const QString& message, const QString& informativeText,
    const QString& firstButton, const QString& secondButton, SecondButtonRole secondRole)
{
    QuestionBox question;
    QMessageBox& box = *question.box;
    box.setText(message);
    box.setInformativeText(informativeText);
    QPushButton* first = box.addButton(firstButton, QMessageBox::AcceptRole);
    question.first = first;
    if (secondRole == SecondButtonRole::cancel) {
        // The box gives Escape and its closing to its one button of the reject role.
        question.second = box.addButton(secondButton, QMessageBox::RejectRole);
    } else {
        question.second = box.addButton(secondButton, QMessageBox::DestructiveRole);
        // An unseen Cancel takes Escape and the box's closing, which then choose nothing.
        box.addButton(QMessageBox::Cancel)->hide();
    }
    box.setDefaultButton(first);
    return question;
}

// The box is open.
QCoro::Task<AlertAnswer> answerOf(const QuestionBox& question)
{
    co_await qCoro(question.box.get(), &QMessageBox::finished);
    if (question.box->clickedButton() == question.first)
        co_return AlertAnswer::firstButton;
    if (question.box->clickedButton() == question.second)
        co_return AlertAnswer::secondButton;
    co_return AlertAnswer::dismissed;
}

} // namespace

QCoro::Task<AlertAnswer> askQuestion(QWindow& window, QString message, QString informativeText,
    QString firstButton, QString secondButton, SecondButtonRole secondRole)
{
    if (!window.isVisible())
        co_return AlertAnswer::dismissed;
    const QuestionBox question =
        makeQuestionBox(message, informativeText, firstButton, secondButton, secondRole);
    question.box->setWindowModality(Qt::WindowModal);
    question.box->winId();
    question.box->windowHandle()->setTransientParent(&window);
    question.box->open();
    co_return co_await answerOf(question);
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

QCoro::Task<bool> presentQuestion(
    QString message, QString informativeText, QString firstButton, QString secondButton)
{
    const QuestionBox question =
        makeQuestionBox(message, informativeText, firstButton, secondButton, SecondButtonRole::cancel);
    QMessageBox& box = *question.box;
    // Above the recording's floating panels and region picker, and with the keyboard: Return answers.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.open();
    box.raise();
    box.activateWindow();
    co_return co_await answerOf(question) == AlertAnswer::firstButton;
}

} // namespace tarnvik::app
