#include "tests/support/QmlWarnings.h"

#include "tests/support/ReleasedObjects.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <mutex>

namespace tarnvik::testing {

namespace {

QtMessageHandler previousHandler = nullptr;
std::mutex outsideMutex; // guards outsideTests
QStringList outsideTests;

bool isQmlDocument(QLatin1StringView file)
{
    return file.endsWith(QLatin1StringView(".qml")) || file.endsWith(QLatin1StringView(".js"))
        || file.endsWith(QLatin1StringView(".mjs"));
}

void failOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isQmlWarning(type, context, message)) {
        const std::string text = qFormatLogMessage(type, context, message).toStdString();
        if (!::testing::UnitTest::GetInstance()->current_test_info()) {
            const std::lock_guard lock(outsideMutex);
            outsideTests.append(QString::fromStdString(text));
        } else if (context.file && isQmlDocument(QLatin1StringView(context.file))) {
            ADD_FAILURE_AT(context.file, context.line) << "QML warning: " << text;
        } else {
            ADD_FAILURE() << "QML warning: " << text;
        }
    }
    previousHandler(type, context, message);
}

// Window controllers, windows and the models they show go with deleteLater: what a test let go of is
// deleted as it ends, inside the test, so that a view that goes late fails its own test and one test's
// windows neither reach the next nor count as leaks.
class ReleasedObjectsFlush final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { flushReleasedObjects(); }
};

} // namespace

bool isQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QLatin1StringView category(context.category ? context.category : "");
    if (category == QLatin1StringView("qml") || category == QLatin1StringView("js"))
        return true;
    // The engine's warnings are written in the default category, with the document as their file; one
    // without a document says so.
    return category == QLatin1StringView("default")
        && ((context.file && isQmlDocument(QLatin1StringView(context.file)))
            || message.startsWith(QLatin1StringView("<Unknown File>:")));
}

bool isQmlWarningLine(const QString& line)
{
    static const QRegularExpression warning(
        QStringLiteral(R"(^(?:(?:qml|js): |(?:qrc|file):\S*\.m?(?:qml|js)(?::\d+)*: |<Unknown File>: ))"));
    return warning.match(line).hasMatch();
}

void failTestsOnQmlWarnings()
{
    previousHandler = qInstallMessageHandler(failOnQmlWarning);
    // Appended last, it hears of a test's end before the printer reports its result.
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleasedObjectsFlush);
}

QStringList qmlWarningsOutsideTests()
{
    const std::lock_guard lock(outsideMutex);
    return outsideTests;
}

} // namespace tarnvik::testing
