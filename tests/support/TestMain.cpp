#include <QCoreApplication>
#if defined(TARNVIK_TEST_WIDGETS_APPLICATION)
#include <QApplication>
#elif defined(TARNVIK_TEST_GUI_APPLICATION)
#include <QGuiApplication>
#endif
#if defined(TARNVIK_TEST_OWN_X_SERVER)
#include "tests/support/PrivateXServer.h"
#endif
#if defined(TARNVIK_TEST_TRAY_HOST)
#include "tests/support/TrayHost.h"
#endif
#include "tests/support/QmlWarnings.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <iostream>

namespace {

// The worker threads of serial queues still alive: they carry the queue's reverse-domain label as
// their name (cut to 15 characters by the kernel).
QStringList serialQueueWorkers()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.peek(4) == "com.")
            names.append(QString::fromUtf8(name.readAll().trimmed()));
    }
    return names;
}

// Work a background queue hands to the main thread as a test ends still runs before the program does:
// a serial queue let go of by its own last task is deleted there, and the leak checker would count it.
// Waits until no queue's worker and no pool thread is left.
void runMainThreadWorkLeftByTheTests()
{
    const bool settled = QTest::qWaitFor(
        [] {
            QCoreApplication::sendPostedEvents();
            return QThreadPool::globalInstance()->activeThreadCount() == 0 && serialQueueWorkers().isEmpty();
        },
        10'000);
    QCoreApplication::sendPostedEvents();
    if (!settled)
        std::cerr << "test main: threads still at work as the tests end: "
                  << serialQueueWorkers().join(QStringLiteral(", ")).toStdString() << '\n';
}

} // namespace

// Every test runs with an application object on the main thread, as the program does: a
// QCoreApplication, a QGuiApplication, or a QApplication for tests of widgets (the tray and its menu,
// message boxes). Which one, and on which platform, the test's target says (tests/CMakeLists.txt).
// Listing the tests needs none, so ctest can discover them without a display. A QML warning fails the
// test that caused it, and the run when no test was running.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
    tarnvik::testing::failTestsOnQmlWarnings();
#if defined(TARNVIK_TEST_OWN_X_SERVER)
    // An X server of the test's own, through Qt's X11 platform as the program runs: focus, keys and the
    // pointer as the window system gives them, and no other test's window in the way. DISPLAY names it,
    // so what the test starts (xdotool, the program itself) works on it too.
    const tarnvik::testing::PrivateXServer xServer(QSize(1920, 1080));
    if (!xServer.isRunning()) {
        std::cerr << "test main: Xvfb did not start\n";
        return 1;
    }
    qputenv("DISPLAY", xServer.displayName().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
#if defined(TARNVIK_TEST_TRAY_HOST)
    const tarnvik::testing::TrayHost trayHost;
    if (!trayHost.isRunning()) {
        std::cerr << "test main: the tray host did not start\n";
        return 1;
    }
#endif
#else
    // No X server: a test that reaches for one fails instead of finding the session's.
    qunsetenv("DISPLAY");
#if defined(TARNVIK_TEST_GUI_APPLICATION) || defined(TARNVIK_TEST_WIDGETS_APPLICATION)
    // Qt Quick draws in software: the same pixels on every machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
#endif
#endif
#if defined(TARNVIK_TEST_WIDGETS_APPLICATION)
    QApplication application(argc, argv);
#elif defined(TARNVIK_TEST_GUI_APPLICATION)
    QGuiApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    const int result = RUN_ALL_TESTS();
    runMainThreadWorkLeftByTheTests();
    const QStringList lateWarnings = tarnvik::testing::qmlWarningsOutsideTests();
    if (!lateWarnings.isEmpty()) {
        std::cerr << "test main: QML warnings outside the tests:\n"
                  << lateWarnings.join(u'\n').toStdString() << '\n';
        return 1;
    }
    return result;
}
