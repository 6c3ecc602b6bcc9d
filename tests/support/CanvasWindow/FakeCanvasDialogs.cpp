#include "tests/support/CanvasWindow/FakeCanvasDialogs.h"

namespace tarnvik::testing {

QCoro::Task<bool> FakeCanvasDialogs::ask(QString message, QString, QString, QString)
{
    questions.append(message);
    co_return answers.isEmpty() ? false : answers.takeFirst();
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
