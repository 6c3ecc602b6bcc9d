#include <QCoreApplication>
#if defined(TARNVIK_TEST_WIDGETS_APPLICATION)
#include <QApplication>
#elif defined(TARNVIK_TEST_GUI_APPLICATION)
#include <QGuiApplication>
#endif

#include <gtest/gtest.h>

// Every test runs with an application object on the main thread, as the program does: a
// QCoreApplication, a QGuiApplication, or a QApplication for tests of widgets (the tray and its menu,
// message boxes). Listing the tests needs none, so ctest can discover them without a display.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
#ifdef TARNVIK_TEST_OFFSCREEN
    // No display needed, and Qt Quick draws in software: the same pixels on every machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
#endif
#if defined(TARNVIK_TEST_WIDGETS_APPLICATION)
    QApplication application(argc, argv);
#elif defined(TARNVIK_TEST_GUI_APPLICATION)
    QGuiApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
