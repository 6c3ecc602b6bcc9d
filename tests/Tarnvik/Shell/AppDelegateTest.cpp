/*
 * Tests the application delegate, which builds its coordinator through the factory it is given and
 * answers the platform's launch, reopen, open-URL, settings and end requests. Both fixtures call
 * applicationDidFinishLaunching() in their constructor, so each test starts with a coordinator:
 * AppDelegateTest signed out with its sign-in window, AppDelegateEndTest signed in. In
 * AppDelegateTest the visibleWindows flag is what the delegate's third callback reports when asked
 * whether windows are visible during a reopen.
 */
#include "Tarnvik/Shell/AppDelegate.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/ShellFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace tarnvik;
namespace support = tarnvik::testing;

namespace {

class AppDelegateTest : public support::ShellFixture {
protected:
    AppDelegateTest()
    {
        delegate.applicationDidFinishLaunching();
        signIn = windows.signInWindows.first();
        // Launch activations are cleared so each test compares only its own.
        desktop.activation.events.clear();
    }

    // Read by the delegate's visibility callback at each reopen; tests set it before calling.
    bool visibleWindows = false;
    // The factory makes a real coordinator over the fixture's fakes.
    app::AppDelegate delegate {[this] { return std::make_unique<app::AppCoordinator>(services, settings); },
        desktop.activation, [this] { return visibleWindows; }};
    // QPointer reads null if the sign-in window is deleted.
    QPointer<support::FakeSignInWindow> signIn;
};

} // namespace

TEST_F(AppDelegateTest, AReopenWithVisibleWindowsOnlyBringsThemForward)
{
    visibleWindows = true;

    // With visible windows the delegate returns true, only activates, and shows no window again.
    EXPECT_TRUE(delegate.applicationShouldHandleReopen());

    EXPECT_EQ(desktop.activation.events, QStringList({"activate"}));
    EXPECT_EQ(signIn->showCount, 1);
    EXPECT_EQ(logLines(QStringLiteral("applicationShouldHandleReopen")),
        QStringList({"[AppDelegate] applicationShouldHandleReopen, hasVisibleWindows? true"}));
}

TEST_F(AppDelegateTest, AReopenWithoutVisibleWindowsReopensTheCoordinator)
{
    signIn->close();

    // With no visible windows it returns false and shows the closed sign-in window again, opening
    // no menu.
    EXPECT_FALSE(delegate.applicationShouldHandleReopen());

    EXPECT_EQ(signIn->showCount, 2);
    EXPECT_EQ(desktop.statusItem->clickCount, 0);
}

TEST_F(AppDelegateTest, WithoutATrayHostAReopenAlsoOpensTheMenu)
{
    // No tray host and a closed menu, so the reopen must open the menu with one more click.
    desktop.statusItem->inTray = false;
    desktop.statusItem->menuOpen = false;
    const int clicks = desktop.statusItem->clickCount;

    delegate.applicationShouldHandleReopen();

    EXPECT_EQ(desktop.statusItem->clickCount, clicks + 1);
}

TEST_F(AppDelegateTest, OnlyTheFirstOpenedUrlIsHandledAndTheLogShowsNoQueryValues)
{
    // Only the first URL reaches the sign-in window; the log line lists both with each query value
    // replaced by a percent-encoded placeholder.
    delegate.openURLs({QUrl(QStringLiteral("tarnvik://auth?code=secret-code&state=secret-state")),
        QUrl(QStringLiteral("tarnvik://auth?code=second"))});

    EXPECT_EQ(signIn->redirects,
        QList<QUrl>({QUrl(QStringLiteral("tarnvik://auth?code=secret-code&state=secret-state"))}));
    EXPECT_EQ(desktop.activation.events, QStringList({"activate"}));
    const QStringList lines = logLines(QStringLiteral("application:open:"));
    EXPECT_EQ(lines,
        QStringList(
            {"[AppDelegate] application:open: (tarnvik://auth?code=%3Credacted%3E&state=%3Credacted%3E, "
             "tarnvik://auth?code=%3Credacted%3E)"}));
    // No log line anywhere may hold the raw query values.
    for (const QString& line : log.texts())
        EXPECT_FALSE(line.contains(QStringLiteral("secret-"))) << line.toStdString();
}

TEST_F(AppDelegateTest, TheSettingsCommandGoesStraightToTheDispatcherNotThroughTheProxy)
{
    // The spy proves the settings command never passes through the proxy.
    QSignalSpy sentThroughProxy(&delegate.appCoordinator()->proxy(), &app::AppProxy::requested);

    delegate.showSettings();

    ASSERT_EQ(windows.settingsWindows.size(), 1);
    EXPECT_EQ(windows.settingsWindows[0]->showCount, 1);
    EXPECT_TRUE(sentThroughProxy.isEmpty());
}

TEST_F(AppDelegateTest, CtrlCommaInAWindowOfTheApplicationIsTheSettingsCommand)
{
    QWindow window;
    window.resize(200, 100);
    window.show();
    // Waits for exposure so key events reach the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Comma alone and Ctrl+W open no settings; only Ctrl+Comma does.
    QTest::keyClick(&window, Qt::Key_Comma);
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(windows.settingsWindows.isEmpty());

    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(windows.settingsWindows.size(), 1);
}

TEST(AppDelegateLaunchTest, TheUrlsAmongTheArgumentsAreTheLaunchUrls)
{
    // Only the URL argument is kept; program name, plain path and flag are dropped, and with no
    // other arguments the list is empty.
    EXPECT_EQ(app::AppDelegate::launchUrls(
                  {QStringLiteral("tarnvik-desktop"), QStringLiteral("tarnvik://record?series_id=1"),
                      QStringLiteral("/not/a/url"), QStringLiteral("--flag")}),
        QList<QUrl>({QUrl(QStringLiteral("tarnvik://record?series_id=1"))}));
    EXPECT_TRUE(app::AppDelegate::launchUrls({QStringLiteral("tarnvik-desktop")}).isEmpty());
}

namespace {

// Signed in.
class AppDelegateEndTest : public support::ShellFixture {
protected:
    AppDelegateEndTest()
    {
        // A saved session makes the launch signed in.
        store.saved = std::make_shared<support::FakeSession>();
        delegate.applicationDidFinishLaunching();
    }

    // A screen recorder that records.
    support::FakeScreenRecorderController* startRecording()
    {
        // Opens a screen recorder and marks it recording.
        delegate.appCoordinator()->proxy().perform(
            app::AppAction::session(app::SessionAction::recordScreen()));
        support::FakeScreenRecorderController* recorder = windows.screenRecorders.last();
        recorder->recording.isOn = true;
        return recorder;
    }

    // No visibility callback is passed here.
    app::AppDelegate delegate {
        [this] { return std::make_unique<app::AppCoordinator>(services, settings); }, desktop.activation};
};

} // namespace

TEST_F(AppDelegateEndTest, AnEndFromOutsideFinishesTheRecordingWithoutAskingBeforeTheProgramQuits)
{
    const struct {
        const char* name;
        std::function<void(app::AppDelegate&)> request;
    } requests[] = {
        {"a termination signal",
            [](app::AppDelegate& delegate) {
                // The signal name is passed as text.
                delegate.applicationShouldTerminate(QStringLiteral("SIGTERM"));
            }},
        // What Qt makes of the session manager's "die": the application is told to quit.
        {"the session ends",
            [](app::AppDelegate&) {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
            }},
    };
    for (const auto& row : requests) {
        SCOPED_TRACE(row.name);
        // A new recorder for each row, so finish requests count from zero.
        const QPointer<support::FakeScreenRecorderController> recorder = startRecording();
        QSignalSpy quitting(delegate.appCoordinator(), &app::AppCoordinator::quitting);

        row.request(delegate);

        EXPECT_EQ(recorder->recording.finishRequests, 1);
        EXPECT_EQ(quitting.size(), 0) << "the movie is still being written";
        recorder->recording.deliver(QUrl::fromLocalFile(QStringLiteral("/tmp/screen.mp4")));
        // Waits up to one second because the quit can arrive through the event loop after the
        // delivery.
        EXPECT_TRUE(quitting.wait(1000));
        EXPECT_EQ(windows.questions.asked, QStringList());
    }
}
