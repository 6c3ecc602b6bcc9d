#include <QCoreApplication>
#if defined(TARNVIK_TEST_WIDGETS_APPLICATION)
#include <QApplication>
#elif defined(TARNVIK_TEST_GUI_APPLICATION)
#include <QGuiApplication>
#endif

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Work a background queue hands to the main thread as a test ends still runs before the program does:
// a serial queue let go by its own last task is deleted there, and the leak checker would count it.
void runMainThreadWorkLeftByTheTests()
{
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 30ms;
    do {
        QCoreApplication::sendPostedEvents();
        std::this_thread::sleep_for(2ms);
    } while (std::chrono::steady_clock::now() < until);
    QCoreApplication::sendPostedEvents();
}

} // namespace

// Every test runs with an application object on the main thread, as the program does: a
// QCoreApplication, a QGuiApplication, or a QApplication for tests of widgets (the tray and its menu,
// message boxes). Listing the tests needs none, so ctest can discover them without a display.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
#if defined(TARNVIK_TEST_OFFSCREEN)
    // No display needed, and Qt Quick draws in software: the same pixels on every machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
#elif defined(TARNVIK_TEST_GUI_APPLICATION) || defined(TARNVIK_TEST_WIDGETS_APPLICATION)
    // The test environment's X server through Qt's X11 platform, as the program runs: focus and keys
    // as the window system gives them, whatever platform the caller's environment names.
    qputenv("QT_QPA_PLATFORM", "xcb");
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
    return result;
}
