#include <QCoreApplication>
#ifdef TARNVIK_TEST_GUI_APPLICATION
#include <QGuiApplication>
#endif

#include <gtest/gtest.h>

// Every test runs with an application object on the main thread, as the program does. Listing the
// tests needs none, so ctest can discover them without a display.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
#ifdef TARNVIK_TEST_GUI_APPLICATION
    QGuiApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
