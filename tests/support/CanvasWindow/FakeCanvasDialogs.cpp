/*
 * Answers the window's dialogs from the data the test set up, and records each request, without
 * showing anything.
 */
#include "tests/support/CanvasWindow/FakeCanvasDialogs.h"

namespace tarnvik::testing {

QCoro::Task<app::AlertAnswer> FakeCanvasDialogs::ask(
    QString message, QString, QString, QString, app::SecondButtonRole secondRole)
{
    questions.append(message);
    secondRoles.append(secondRole);
    // Answers are used front first; an empty queue means dismissed.
    co_return answers.isEmpty() ? app::AlertAnswer::dismissed : answers.takeFirst();
}

QCoro::Task<> FakeCanvasDialogs::tell(QString message, QString informativeText)
{
    messages.append(message + QStringLiteral(": ") + informativeText);
    co_return;
}

QCoro::Task<QList<QUrl>> FakeCanvasDialogs::chooseImages()
{
    ++imageDialogs;
    co_return chosenImages;
}

} // namespace tarnvik::testing
