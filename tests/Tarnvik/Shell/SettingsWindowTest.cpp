/*
 * Tests the settings window that the shell window factory builds, using a fresh window for each
 * test. The window is shown and exposed before each test body runs, and QSettings is redirected
 * into a temporary folder so that stored values start empty and are dropped afterwards. The fake
 * desktop keeps the launch-at-login state and can be given a failure message. The sent-actions
 * recorder collects what the window sends through the app proxy, and the log capture collects log
 * lines. Tests find QML items by object name, click them, and then read the item properties, the
 * stored settings and the desktop state.
 */
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/AppServices/SettingsManager.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Tarnvik/WindowKit/HostingWindowController.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/SentActions.h"
#include "tests/support/Shell/ViewDriver.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;

namespace {

class SettingsWindowTest : public ::testing::Test {
protected:
    SettingsWindowTest()
    {
        // Must run before the window is made, so that every value SettingsManager stores lands in
        // this test's own temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, defaults.path());
        // The factory returns a base controller pointer, and the cast gives the tests window() and
        // kind().
        controller =
            std::dynamic_pointer_cast<app::HostingWindowController>(factory.makeSettingsWindow(proxy));
        controller->showWindow();
        // Clicks and grabs need a drawn, exposed scene. A constructor cannot return early, hence
        // EXPECT rather than ASSERT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    QQuickView& window() { return controller->window(); }
    // Searches the whole QML tree for an item with this objectName and returns nullptr when none
    // has it.
    QQuickItem* item(const char* name)
    {
        return window().rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    QTemporaryDir defaults;
    support::FakeDesktop desktop;
    // Members are built in declaration order, so desktop must come before the factory that takes
    // its services. The version strings end up as "Version 2.3 (41)".
    app::ShellWindowFactory factory {desktop.services,
        support::FakeAuthenticator::factory(std::make_shared<support::FakeAuthenticator>()),
        QStringLiteral("2.3"), QStringLiteral("41")};
    app::AppProxy proxy;
    // Constructed from proxy, so it has to be declared after it.
    support::SentActions sent {proxy};
    std::shared_ptr<app::HostingWindowController> controller;
    support::ScopedLogCapture log;
};

} // namespace

TEST_F(SettingsWindowTest, ShowsItsSwitchesSignOutAndTheVersion)
{
    EXPECT_EQ(window().title(), QStringLiteral("Settings"));
    EXPECT_EQ(controller->kind(), app::WindowKind::settings);

    const QImage picture = support::grabAndSave(window(), QStringLiteral("settings-window"));

    EXPECT_GE(picture.width(), 300);
    // A blank or single-colour window yields only a few distinct colours, so more than eight shows
    // that real content was drawn.
    EXPECT_GT(support::colourCount(picture), 8) << "the window draws nothing";
    const QStringList texts = support::textsOf(window().rootObject());
    for (const char* expected : {"Show mouse cursor in screen recordings",
             "Show mouse clicks in screen recordings if cursor is enabled", "Launch at login", "Sign out",
             "Version 2.3 (41)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(SettingsWindowTest, TurningTheCursorOffGreysOutTheClicksSwitchAndIsStoredAtOnce)
{
    ASSERT_TRUE(item("showMouseClicks")->isEnabled());

    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("showMouseCursor")));

    EXPECT_FALSE(item("showMouseCursor")->property("checked").toBool());
    EXPECT_FALSE(item("showMouseClicks")->isEnabled());
    // The clicks switch is greyed out but keeps its own checked value.
    EXPECT_TRUE(item("showMouseClicks")->property("checked").toBool());
    // The fallback true is the opposite of the expected result, so false can only come from a
    // value that was stored at the click.
    EXPECT_FALSE(app::SettingsManager::boolForKey(app::SettingsManager::showCursorKey, true));
    EXPECT_TRUE(app::SettingsManager::boolForKey(app::SettingsManager::showMouseClicksKey, false));
}

TEST_F(SettingsWindowTest, SignOutSendsTheActionAndLeavesTheWindowOpen)
{
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("signOut")));

    EXPECT_EQ(sent.last(), app::AppAction::signOut());
    EXPECT_TRUE(window().isVisible());
}

// The first click turns launch at login on. With a failure set, the second click leaves the
// desktop setting on and the switch unchecked, and it shows the failure text.
TEST_F(SettingsWindowTest, TheLaunchAtLoginSwitchChangesTheDesktopsSettingAndTellsFailuresInTheWindow)
{
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("launchAtLogin")));
    EXPECT_TRUE(desktop.launchAtLogin.enabled);
    ASSERT_NE(item("launchAtLoginProblem"), nullptr);
    EXPECT_FALSE(item("launchAtLoginProblem")->isVisible());

    desktop.launchAtLogin.failure = QStringLiteral("the autostart folder is read-only");
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("launchAtLogin")));
    EXPECT_TRUE(desktop.launchAtLogin.enabled);
    EXPECT_FALSE(item("launchAtLogin")->property("checked").toBool());
    EXPECT_TRUE(item("launchAtLoginProblem")->isVisible());
    EXPECT_EQ(item("launchAtLoginProblem")->property("text").toString(),
        QStringLiteral(
            "Tarnvik could not be kept from starting at login: the autostart folder is read-only"));
    // The problem line makes the content taller, so the test waits for the window to grow to the
    // root item's height before grabbing it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().height() >= window().rootObject()->height(); }));
    support::grabAndSave(window(), QStringLiteral("settings-window-launch-at-login-failed"));

    // The log has the lines of the settings window and nothing of the reason.
    EXPECT_EQ(log.texts().filter(QStringLiteral("at login")),
        QStringList(
            {"[SettingsViewModel] launch at login enabled", "[SettingsViewModel] launch at login disabled",
                "[SettingsViewModel] *** Error: Unregistering app to launch at login"}));

    // A change that takes clears the problem.
    desktop.launchAtLogin.failure.reset();
    // The failure is cleared, so this change succeeds and the problem line hides again.
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("launchAtLogin")));
    EXPECT_FALSE(item("launchAtLoginProblem")->isVisible());
}

TEST_F(SettingsWindowTest, TheSwitchShowsTheDesktopsSettingWhenTheWindowOpens)
{
    desktop.launchAtLogin.enabled = true;
    // This second window is neither shown nor exposed. Its switch is still checked because the
    // desktop setting is read when the window is made.
    auto second = std::dynamic_pointer_cast<app::HostingWindowController>(factory.makeSettingsWindow(proxy));

    EXPECT_TRUE(second->window()
                    .rootObject()
                    ->findChild<QQuickItem*>(QStringLiteral("launchAtLogin"))
                    ->property("checked")
                    .toBool());
}
