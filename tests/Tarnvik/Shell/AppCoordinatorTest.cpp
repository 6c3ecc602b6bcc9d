/*
 * Drives the application coordinator through a shell fixture of fakes (desktop, windows, store,
 * scheduler, media access, log) and checks what each start, menu choice, action, sign-in,
 * sign-out, lost authorization and quit does to the status menu, activation policy, windows and
 * log. Each test begins with start() or startSignedIn(), and whether the fake store holds a saved
 * session decides which coordinator is current. Actions then arrive through the coordinator's
 * proxy, the status item's menu or a window's handler. Work the coordinator runs later is let
 * through with passActivationStep(), scheduler.advance() or waitUntil(), so assertions placed
 * before those calls see the state before that work.
 */
#include "Tarnvik/Shell/AppCoordinator.h"

#include "Auth/AuthError.h"
#include "Tarnvik/Shell/AuthCoordinator.h"
#include "Tarnvik/Shell/SessionCoordinator.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Shell/ShellFixture.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QSignalSpy>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;
using app::AppAction;
using app::SessionAction;

namespace {

// Expected outlines of the status menu in each state, compared whole, so any added, removed or
// reordered item fails every test that uses them.
const QStringList signedOutMenu {"Sign in", "Check for Updates\u2026", "Quit"};
const QStringList signedInMenu {"Record Screen", "Record Canvas", "Record GIF", "Upload Video", "-",
    "Check for Updates\u2026", "-", "Settings", "Quit"};

// Adds a signed-in start and a wait for coroutine-driven work to the shared shell fixture.
class AppCoordinatorTest : public support::ShellFixture {
protected:
    // A session left in the fake store before start() is what the coordinator resumes; staff sets
    // the fake session's staff flag.
    void startSignedIn(bool staff = false)
    {
        store.saved = std::make_shared<support::FakeSession>(staff);
        start();
    }

    // Runs the main loop until the condition holds (sign-out runs as a task).
    static void waitUntil(const std::function<bool()>& condition)
    {
        // Checks the condition, then sleeps 1 ms so the event loop and the sign-out task can move
        // on; it has no time limit of its own, so a condition that never holds keeps the test
        // waiting.
        const auto waiting = [&]() -> QCoro::Task<> {
            while (!condition())
                co_await QCoro::sleepFor(1ms);
        };
        support::runTask(waiting());
    }
};

} // namespace

TEST_F(AppCoordinatorTest, WithoutASavedSessionItStartsSignedOutWithTheSignInWindow)
{
    app::AppCoordinator& app = start();

    EXPECT_EQ(desktop.statusItem->image, QStringLiteral("logo-status-item"));
    EXPECT_EQ(desktop.statusItem->menu().title, QStringLiteral("Tarnvik"));
    EXPECT_EQ(desktop.statusItem->menu().outline(), signedOutMenu);
    EXPECT_NE(qobject_cast<app::AuthCoordinator*>(app.coordinator()), nullptr);
    ASSERT_EQ(windows.signInWindows.size(), 1);
    EXPECT_EQ(windows.signInWindows[0]->showCount, 1);
    EXPECT_EQ(windows.signInWindows[0]->userAgent, QStringLiteral("Tarnvik Desktop/2.3 (41)"));
    // The sign-in window is shown with the regular policy in force, between two activations.
    EXPECT_EQ(desktop.activation.events, QStringList({"activate", "policy regular", "activate"}));
    EXPECT_EQ(desktop.activation.policy(), platform::ActivationPolicy::regular);
    // With no environment set the stage is production, as AppGlobalsTest shows.
    EXPECT_EQ(store.resumedStage, (auth::Stage {auth::Stage::Environment::production}));
    EXPECT_EQ(desktop.statusItem->clickCount, 0);
    // The start-up's other steps, in order of their log lines.
    EXPECT_EQ(logLines(QStringLiteral("[AppCoordinator]")).first(),
        QStringLiteral(
            "[AppCoordinator] Stage: Stage(environment: production), userAgent: Tarnvik Desktop/2.3 (41), "
            "isDevelopment? false"));
    // Started once, yet it reports itself disabled in this run.
    ASSERT_EQ(desktop.crashReporter.starts.size(), 1);
    EXPECT_FALSE(desktop.crashReporter.isEnabled());
    ASSERT_TRUE(desktop.updater);
    // One automatic update check is started at launch, whatever the sign-in state.
    EXPECT_EQ(desktop.updater->automaticCheckStarts, 1);
}

TEST_F(AppCoordinatorTest, WithASavedSessionItStartsSignedInAsAnAccessoryWithoutWindows)
{
    startSignedIn();

    EXPECT_EQ(desktop.statusItem->menu().outline(), signedInMenu);
    QStringList images;
    // Separators and the lower items carry no image, so only the four recording and upload items
    // should have one.
    for (const platform::MenuItem& item : desktop.statusItem->menu().items)
        images.append(item.imageName);
    EXPECT_EQ(images, QStringList({"screen", "canvas", "gif", "upload", "", "", "", "", ""}));
    EXPECT_NE(qobject_cast<app::SessionCoordinator*>(coordinator->coordinator()), nullptr);
    EXPECT_TRUE(windows.signInWindows.isEmpty());
    // No regular policy and no second activation: with no window to show, the application stays an
    // accessory.
    EXPECT_EQ(desktop.activation.events, QStringList({"activate", "policy accessory"}));
    // A signed-in start logs the media access state exactly once.
    EXPECT_EQ(logLines(QStringLiteral("Media access")),
        QStringList(
            {"[SessionCoordinator] Media access: camera? true, microphone? true, screen capture? true"}));
}

TEST_F(AppCoordinatorTest, ASignedInStartWarmsUpTheDevicesAndLogsWhatCanBeRecordedWith)
{
    // Camera and screen capture are denied so the log shows a mixed state and the extra
    // screen-capture warning.
    mediaAccess.status = {.camera = false, .microphone = true, .screenCapture = false};

    startSignedIn();

    // The devices are warmed up once at a signed-in start.
    EXPECT_EQ(mediaAccess.warmUps, 1);
    EXPECT_EQ(logLines(QStringLiteral("[SessionCoordinator] Media access")),
        QStringList(
            {"[SessionCoordinator] Media access: camera? false, microphone? true, screen capture? false"}));
    EXPECT_EQ(logLines(QStringLiteral("Screen capture access")),
        QStringList({"[SessionCoordinator] Screen capture access not granted!"}));
}

TEST_F(AppCoordinatorTest, WithoutATrayHostTheMenuOpensByItselfAtStart)
{
    // With no tray host the coordinator clicks its own status item once, leaving the menu open.
    desktop.statusItemsInTray = false;

    start();

    EXPECT_EQ(desktop.statusItem->clickCount, 1);
    EXPECT_TRUE(desktop.statusItem->isMenuOpen());
}

TEST_F(AppCoordinatorTest, SettingsFromAnAccessoryProhibitThenBecomeRegularATenthOfASecondLaterThenOpen)
{
    startSignedIn();
    // Start-up events are cleared so only those of the Settings choice are compared.
    desktop.activation.events.clear();

    desktop.statusItem->choose(QStringLiteral("showSettings"));

    // From the accessory policy the choice first switches to prohibited and shows nothing yet.
    EXPECT_EQ(desktop.activation.events, QStringList({"policy prohibited"}));
    EXPECT_TRUE(windows.settingsWindows.isEmpty());
    // At 99 ms of the 100 ms wait there is still no window; the last millisecond brings the
    // regular policy, the activation and the window.
    scheduler.advance(99ms);
    EXPECT_TRUE(windows.settingsWindows.isEmpty());
    scheduler.advance(1ms);
    EXPECT_EQ(desktop.activation.events, QStringList({"policy prohibited", "policy regular", "activate"}));
    ASSERT_EQ(windows.settingsWindows.size(), 1);
    EXPECT_EQ(windows.settingsWindows[0]->showCount, 1);
    // The settings window is held by one window controller of the application coordinator.
    EXPECT_EQ(coordinator->windowControllers().size(), 1);

    // A second one, at once now that the application is regular; closing one keeps the policy.
    coordinator->proxy().perform(AppAction::showSettings());
    ASSERT_EQ(windows.settingsWindows.size(), 2);
    // Closing drops the controller count from two back to one.
    windows.settingsWindows[0]->close();
    EXPECT_EQ(coordinator->windowControllers().size(), 1);
    EXPECT_EQ(desktop.activation.policy(), platform::ActivationPolicy::regular);
    // After deferred deletes run, the QPointer to the closed window reads null, so the window was
    // released and not only hidden.
    flushReleasedObjects();
    EXPECT_FALSE(windows.settingsWindows[0]);
}

TEST_F(AppCoordinatorTest, ShowMainMenuOpensTheMenuEveryTimeWithoutActivating)
{
    startSignedIn();
    desktop.activation.events.clear();

    // Two calls give two clicks: the menu is opened each time rather than toggled, and no
    // activation is made.
    coordinator->proxy().perform(AppAction::showMainMenu());
    coordinator->proxy().perform(AppAction::showMainMenu());

    EXPECT_EQ(desktop.statusItem->clickCount, 2);
    EXPECT_TRUE(desktop.activation.events.isEmpty());
}

TEST_F(AppCoordinatorTest, ARecordUrlSetsTheNextUploadsSeriesOnceAndOpensTheMenu)
{
    startSignedIn();

    // The URL goes to the current session coordinator, which keeps series 42 for the next
    // recording upload.
    coordinator->coordinator()->handleURL(QUrl(QStringLiteral("tarnvik://record?series_id=42")));

    EXPECT_EQ(desktop.statusItem->clickCount, 1);
    EXPECT_EQ(logLines(QStringLiteral("Got url")),
        QStringList({"[SessionCoordinator] Got url to upload to series: 42"}));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/Tarnvik Screen Recording.mp4"));
    // The recording upload takes series 42; the chosen-file upload after it gets no destination,
    // so the series is used once only.
    coordinator->proxy().perform(AppAction::session(SessionAction::uploadRecording(file)));
    // Lets the first upload window appear before the second action is sent.
    passActivationStep();
    coordinator->proxy().perform(AppAction::session(SessionAction::uploadFile(file)));
    ASSERT_EQ(windows.uploadWindows.size(), 2);
    EXPECT_EQ(
        windows.uploadWindows[0]->destination, recorder::RecorderDestination::series(QStringLiteral("42")));
    EXPECT_EQ(windows.uploadWindows[0]->source, app::UploadSource::recording);
    EXPECT_EQ(windows.uploadWindows[1]->destination, std::nullopt);
    EXPECT_EQ(windows.uploadWindows[1]->source, app::UploadSource::chosenFile);
}

TEST_F(AppCoordinatorTest, ASuccessfulSignOutForgetsTheSessionAndStartsTheSignIn)
{
    startSignedIn();
    // A canvas window is opened so the journal shows it being closed by the sign-out.
    coordinator->proxy().perform(AppAction::session(SessionAction::recordCanvas()));
    passActivationStep();
    ASSERT_EQ(windows.canvasWindows.size(), 1);

    coordinator->proxy().perform(AppAction::signOut());
    // Sign-out runs as a task; the wait ends once the auth coordinator has taken over.
    waitUntil([&] { return qobject_cast<app::AuthCoordinator*>(coordinator->coordinator()) != nullptr; });

    EXPECT_EQ(store.destroys, 1);
    EXPECT_EQ(coordinator->session(), nullptr);
    EXPECT_EQ(desktop.statusItem->menu().outline(), signedOutMenu);
    // Windows of the session close before the sign-in window is shown.
    EXPECT_EQ(windows.journal, QStringList({"show canvas", "close canvas", "show signIn"}));
    ASSERT_EQ(windows.signInWindows.size(), 1);
    EXPECT_TRUE(windows.signInWindows[0]->isVisible);
}

TEST_F(AppCoordinatorTest, AFailedSignOutKeepsTheSessionAndRestartsTheSignedInCoordinator)
{
    startSignedIn();
    // Makes the store's destroy fail so sign-out takes its error path.
    store.destroyFailure = QStringLiteral("the network is down");
    // On failure a new session coordinator replaces this one, and the wait below detects that by
    // pointer comparison.
    auto* before = coordinator->coordinator();
    coordinator->proxy().perform(
        AppAction::session(SessionAction::uploadFile(QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp4")))));
    passActivationStep();
    ASSERT_EQ(windows.uploadWindows.size(), 1);

    coordinator->proxy().perform(AppAction::signOut());
    waitUntil([&] { return coordinator->coordinator() != before; });

    EXPECT_EQ(logLines(QStringLiteral("Destroying session")),
        QStringList({"[AppCoordinator] *** Error: Destroying session: the network is down"}));
    EXPECT_NE(coordinator->session(), nullptr);
    EXPECT_EQ(desktop.statusItem->menu().outline(), signedInMenu);
    EXPECT_NE(qobject_cast<app::SessionCoordinator*>(coordinator->coordinator()), nullptr);
    EXPECT_EQ(windows.journal, QStringList({"show upload", "close upload"}));
    // One media access line per started session coordinator: the one at start and the one after
    // the failed sign-out.
    EXPECT_EQ(logLines(QStringLiteral("Media access")).size(), 2);
    // The restarted session coordinator puts the application back in the accessory policy.
    EXPECT_EQ(desktop.activation.policy(), platform::ActivationPolicy::accessory);
}

TEST_F(AppCoordinatorTest, SignOutWhileSignedOutAndSessionActionsWhileSignedOutDoNothing)
{
    start();
    desktop.activation.events.clear();
    // Log size before; neither the sign-out nor any session action below may add a line.
    const int logged = log.texts().size();

    coordinator->proxy().perform(AppAction::signOut());
    // Each session action is sent while signed out, and each must be ignored.
    for (const SessionAction& action : {SessionAction::recordScreen(), SessionAction::recordGif(),
             SessionAction::recordCanvas(), SessionAction::selectFile(),
             SessionAction::uploadFile(QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp4")))})
        coordinator->proxy().perform(AppAction::session(action));
    passActivationStep();

    EXPECT_EQ(store.destroys, 0);
    EXPECT_TRUE(windows.screenRecorders.isEmpty());
    EXPECT_TRUE(windows.canvasWindows.isEmpty());
    EXPECT_TRUE(windows.uploadWindows.isEmpty());
    EXPECT_EQ(windows.openPanelRuns, 0);
    EXPECT_TRUE(desktop.activation.events.isEmpty());
    EXPECT_EQ(log.texts().size(), logged);
}

TEST_F(AppCoordinatorTest, ASignInSavesTheSessionAndSwitchesToTheSignedInState)
{
    start();
    support::FakeSignInWindow* signIn = windows.signInWindows.first();
    // The coordinator gives the sign-in window a handler to pass a finished sign-in back.
    ASSERT_TRUE(signIn->sessionHandler);

    // Passes a new session in, as the sign-in window does once a sign-in completes.
    signIn->sessionHandler(std::make_shared<support::FakeSession>());

    EXPECT_EQ(store.saves, 1);
    // The sign-in window is closed once the session is accepted.
    EXPECT_EQ(signIn->closeCount, 1);
    EXPECT_EQ(desktop.statusItem->menu().outline(), signedInMenu);
    EXPECT_NE(qobject_cast<app::SessionCoordinator*>(coordinator->coordinator()), nullptr);
    EXPECT_EQ(desktop.activation.policy(), platform::ActivationPolicy::accessory);
}

TEST_F(AppCoordinatorTest, ASessionThatCannotBeSavedIsLoggedToldToTheUserAndStaysInUse)
{
    // Makes saving fail so the coordinator must log, notify and still use the session.
    store.saveFailure = QStringLiteral("Your sign-in could not be kept in the keyring: Locked.");
    start();

    windows.signInWindows.first()->sessionHandler(std::make_shared<support::FakeSession>());

    // The error is logged with the store's message, and the notification body repeats that message
    // followed by a note about the next start.
    EXPECT_EQ(logLines(QStringLiteral("saving session")),
        QStringList(
            {"[AppCoordinator] *** Error: saving session: Your sign-in could not be kept in the keyring: "
             "Locked."}));
    EXPECT_NE(coordinator->session(), nullptr);
    EXPECT_NE(qobject_cast<app::SessionCoordinator*>(coordinator->coordinator()), nullptr);
    ASSERT_EQ(desktop.notificationCenter.requests.size(), 1);
    EXPECT_EQ(
        desktop.notificationCenter.requests[0].title, QStringLiteral("Tarnvik couldn't keep your sign-in"));
    EXPECT_EQ(desktop.notificationCenter.requests[0].body,
        QStringLiteral(
            "Your sign-in could not be kept in the keyring: Locked. You stay signed in until Tarnvik "
            "ends; the next time it starts, you will have to sign in again."));
}

TEST_F(AppCoordinatorTest, ASessionThatCannotBeSavedAgainAfterARefreshIsToldToTheUser)
{
    startSignedIn();
    // A signed-in start registers a handler for failures to save the session again after a
    // refresh.
    ASSERT_TRUE(store.resaveFailureHandler);

    store.resaveFailureHandler(auth::AuthError(auth::AuthErrorKind::storageFailed,
        QStringLiteral("Your sign-in could not be kept in the keyring: Locked.")));

    ASSERT_EQ(desktop.notificationCenter.requests.size(), 1);
    EXPECT_EQ(
        desktop.notificationCenter.requests[0].title, QStringLiteral("Tarnvik couldn't keep your sign-in"));
    // Destroying the coordinator clears the handler, so the store holds no callback into it.
    coordinator.reset();
    EXPECT_FALSE(store.resaveFailureHandler);
}

TEST_F(AppCoordinatorTest, ASessionTheServiceNoLongerAcceptsIsForgottenAndTheSignInWindowSaysWhy)
{
    startSignedIn();
    const auto session = std::static_pointer_cast<support::FakeSession>(coordinator->session());
    coordinator->proxy().perform(
        AppAction::session(SessionAction::uploadFile(QUrl::fromLocalFile("/tmp/a.mp4"))));
    passActivationStep();
    ASSERT_EQ(windows.uploadWindows.size(), 1);

    // A second loss of authorization still removes the session once, shows one message and logs
    // one line.
    session->loseAuthorization();
    session->loseAuthorization();

    waitUntil([&] { return qobject_cast<app::AuthCoordinator*>(coordinator->coordinator()) != nullptr; });
    EXPECT_EQ(coordinator->session(), nullptr);
    // The session is removed from the store, not destroyed as a sign-out does.
    EXPECT_EQ(store.removals, 1);
    EXPECT_EQ(store.destroys, 0);
    EXPECT_EQ(store.saved, nullptr);
    EXPECT_EQ(desktop.statusItem->menu().outline(), signedOutMenu);
    EXPECT_EQ(windows.journal, QStringList({"show upload", "close upload", "show signIn"}));
    ASSERT_EQ(windows.signInWindows.size(), 1);
    EXPECT_EQ(windows.signInWindows[0]->messages,
        QStringList(
            {"Your Tarnvik session has ended: the Tarnvik service no longer accepts this computer's "
             "sign-in. Sign in again to go on uploading. Recordings that were not uploaded are kept."}));
    EXPECT_EQ(logLines(QStringLiteral("the session has ended")).size(), 1);
}

TEST_F(AppCoordinatorTest, ASignInThatCouldNotBeResumedIsExplainedInTheSignInWindow)
{
    // The resume failure's text becomes the sign-in window's only message.
    store.resumeFailure = QStringLiteral("Tarnvik couldn't read your sign-in from the keyring (locked).");

    start();

    ASSERT_EQ(windows.signInWindows.size(), 1);
    EXPECT_EQ(windows.signInWindows[0]->messages, QStringList {store.resumeFailure});
}

TEST_F(AppCoordinatorTest, AnEarlierSessionThatEndsChangesNothing)
{
    startSignedIn();
    // The first session is kept so it can lose authorization after a newer one is in use.
    const auto old = std::static_pointer_cast<support::FakeSession>(coordinator->session());
    coordinator->proxy().perform(AppAction::signOut());
    waitUntil([&] { return coordinator->session() == nullptr; });
    windows.signInWindows.last()->sessionHandler(std::make_shared<support::FakeSession>());
    const std::shared_ptr<auth::Session> current = coordinator->session();

    // A loss from the replaced session must neither end the current session nor remove anything
    // from the store.
    old->loseAuthorization();
    // Runs queued events so any reaction to the old session would have happened before the checks.
    QCoreApplication::processEvents();

    EXPECT_EQ(coordinator->session(), current);
    EXPECT_EQ(store.removals, 0);
}

TEST_F(AppCoordinatorTest, SignInFromTheMenuBringsTheClosedSignInWindowBack)
{
    start();
    support::FakeSignInWindow* signIn = windows.signInWindows.first();
    // Closing hides the sign-in window; its controller stays, so the count is still one.
    signIn->close();
    EXPECT_EQ(coordinator->coordinator()->windowControllers().size(), 1);

    desktop.statusItem->choose(QStringLiteral("signIn"));

    // The same window is shown again rather than a new one made.
    EXPECT_EQ(signIn->showCount, 2);
    EXPECT_TRUE(signIn->isVisible);
    EXPECT_EQ(windows.signInWindows.size(), 1);
}

TEST_F(AppCoordinatorTest, InstallUpdateIsHandledExactlyLikeCheckForUpdates)
{
    startSignedIn();

    desktop.statusItem->choose(QStringLiteral("checkForUpdates"));
    // Lets the menu choice reach the updater before its user checks are counted.
    passActivationStep();
    EXPECT_EQ(desktop.updater->userChecks, 1);
    coordinator->proxy().perform(AppAction::installUpdate());
    EXPECT_EQ(desktop.updater->userChecks, 2);
}

TEST_F(AppCoordinatorTest, TheUpdateFeedFollowsTheSession)
{
    struct Case {
        const char* name;
        std::shared_ptr<auth::Session> session;
        const char* feed;
    };
    const Case cases[] = {
        {"signed out", nullptr, "https://updates.example/release/appcast.xml"},
        {"staff", std::make_shared<support::FakeSession>(true), "https://updates.example/beta/appcast.xml"},
        {"not staff", std::make_shared<support::FakeSession>(false),
            "https://updates.example/release/appcast.xml"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row calls start() again with its own saved session, so the feed is read from a
        // fresh coordinator.
        store.saved = row.session;
        start();
        // The beta feed goes only to a staff session; signed out and non-staff get the release
        // feed.
        EXPECT_EQ(desktop.updater->delegate.feedUrl(), QUrl(QString::fromLatin1(row.feed)));
    }
}

namespace {

// The signed-in application with a screen recording and a canvas window, both recording or not.
class QuitTest : public AppCoordinatorTest {
protected:
    // Signs in and opens one screen recorder and one canvas window; neither records until a test
    // turns it on.
    QuitTest()
    {
        startSignedIn();
        coordinator->proxy().perform(AppAction::session(SessionAction::recordScreen()));
        coordinator->proxy().perform(AppAction::session(SessionAction::recordCanvas()));
        passActivationStep();
        screenRecorder = windows.screenRecorders.value(0);
        canvas = windows.canvasWindows.value(0);
        EXPECT_TRUE(screenRecorder && canvas);
        // The spy is made after the set-up, so it counts only the quits of the test itself.
        quitting.emplace(coordinator.get(), &app::AppCoordinator::quitting);
    }

    // How often the application asked to quit, once what it awaits has been heard.
    qsizetype quits() const
    {
        // Runs queued work so a quit posted after a delivery or answer is counted.
        QCoreApplication::sendPostedEvents();
        return quitting->size();
    }

    static QUrl file(const char* name) { return QUrl::fromLocalFile(QStringLiteral("/tmp/") + name); }

    // QPointer members read null if a window is deleted while quitting, instead of dangling.
    QPointer<support::FakeScreenRecorderController> screenRecorder;
    QPointer<support::FakeCanvasWindow> canvas;
    // Optional because the spy can be built only once the coordinator exists.
    std::optional<QSignalSpy> quitting;
};

} // namespace

TEST_F(QuitTest, QuitWhileNothingRecordsQuitsAtOnceWithoutAsking)
{
    desktop.statusItem->choose(QStringLiteral("quit"));

    EXPECT_EQ(quits(), 1);
    EXPECT_EQ(windows.questions.asked, QStringList());
}

TEST_F(QuitTest, QuitDuringARecordingAsksFirstAndCancelKeepsItRecording)
{
    canvas->recording.isOn = true;

    desktop.statusItem->choose(QStringLiteral("quit"));
    // A second Quit while the question is open asks nothing new.
    desktop.statusItem->choose(QStringLiteral("quit"));

    EXPECT_EQ(windows.questions.asked, QStringList({"Quit while recording?"})) << "asked once";
    EXPECT_EQ(quits(), 0);
    // Cancelling neither quits nor asks the canvas to finish, so it keeps recording.
    windows.questions.answer(false);
    EXPECT_EQ(quits(), 0);
    EXPECT_EQ(canvas->recording.finishRequests, 0);
    EXPECT_TRUE(canvas->isRecording());

    // Asked again on the next Quit.
    desktop.statusItem->choose(QStringLiteral("quit"));
    EXPECT_EQ(windows.questions.asked.size(), 2);
    windows.questions.answer(false);
}

TEST_F(QuitTest, AConfirmedQuitFinishesEveryRecordingThenQuitsWithoutOpeningUploads)
{
    screenRecorder->recording.isOn = true;
    canvas->recording.isOn = true;
    desktop.statusItem->choose(QStringLiteral("quit"));

    // Confirming asks every recording to finish once.
    windows.questions.answer(true);

    EXPECT_EQ(screenRecorder->recording.finishRequests, 1);
    EXPECT_EQ(canvas->recording.finishRequests, 1);
    // The quit waits for each recording's file; one delivery of two is not enough.
    screenRecorder->recording.deliver(file("screen.mp4"));
    EXPECT_EQ(quits(), 0) << "the canvas movie is still being written";
    canvas->recording.deliver(file("canvas.mp4"));
    EXPECT_EQ(quits(), 1);
    // Even after the activation step, the delivered files open no upload windows.
    passActivationStep();
    EXPECT_TRUE(windows.uploadWindows.isEmpty()) << "the files stay in the recordings folder";
}

TEST_F(QuitTest, AnEndRequestFinishesTheRecordingsWithoutAskingAlsoWhileTheQuestionIsOpen)
{
    screenRecorder->recording.isOn = true;
    desktop.statusItem->choose(QStringLiteral("quit"));
    ASSERT_EQ(windows.questions.asked.size(), 1);

    // An end request finishes the recordings without asking, even while the question is open.
    coordinator->endProgram(app::AppCoordinator::ProgramEnd::endRequest);

    EXPECT_EQ(screenRecorder->recording.finishRequests, 1);
    screenRecorder->recording.deliver(file("screen.mp4"));
    EXPECT_EQ(quits(), 1);
    // The question's late answer changes nothing.
    windows.questions.answer(false);
    windows.questions.answer(true);
    EXPECT_EQ(quits(), 1);
}

TEST_F(QuitTest, ARecordingThatNeverFinishesHoldsTheEndOnlyUntilTheTimeout)
{
    screenRecorder->recording.isOn = true;

    coordinator->endProgram(app::AppCoordinator::ProgramEnd::endRequest);
    // One millisecond before the timeout the end is still held; the last millisecond lets it
    // through and logs one line about the unfinished file.
    scheduler.advance(app::AppCoordinator::recordingsFinishTimeout - 1ms);
    EXPECT_EQ(quits(), 0);
    scheduler.advance(1ms);

    EXPECT_EQ(quits(), 1);
    EXPECT_EQ(logLines(QStringLiteral("still being written")).size(), 1);
}
