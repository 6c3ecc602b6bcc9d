// What a test target that says X11 and TRAY_HOST runs on: an X server of its own, not the test
// environment's, through Qt's X11 platform, with a tray host on it.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

TEST(OwnXServerTest, TheTestRunsOnXcbOnAnXServerOfItsOwnWithATrayHost)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    ASSERT_FALSE(display.isEmpty());
    // The test environment tells the display it started in its run folder.
    QFile environmentDisplay(qEnvironmentVariable("TARNVIK_TEST_ENV_RUN_DIR") + QStringLiteral("/display"));
    if (environmentDisplay.open(QIODevice::ReadOnly)) {
        EXPECT_NE(display, QStringLiteral(":") + QString::fromLatin1(environmentDisplay.readAll().trimmed()));
    }
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
    EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
}
