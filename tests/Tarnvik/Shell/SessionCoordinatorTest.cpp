/*
 * Tests how the session coordinator turns session actions and incoming URLs into windows, recorder
 * controllers, activation-policy changes, log lines and notifications, all observed through the
 * fakes of `ShellFixture`. The fixture starts the shell with a saved fake session, takes the
 * `SessionCoordinator` out of `coordinator`, and clears the activation events of start-up. `send`
 * hands each action to the proxy and then passes the activation step; the tests then read what the
 * fakes recorded: window lists, journals, counters, activation events, opened URLs and
 * notification requests. Tests clear these records before the step under test so that the
 * expectations name only its effects.
 */
#include "Tarnvik/Shell/SessionCoordinator.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/ShellFixture.h"

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;
using app::SessionAction;
using app::WindowKind;

namespace {

class SessionCoordinatorTest : public support::ShellFixture {
protected:
    SessionCoordinatorTest()
    {
        store.saved = std::make_shared<support::FakeSession>();
        start();
        // Every test dereferences `session`, so each relies on `coordinator()` returning a
        // `SessionCoordinator`; `qobject_cast` would give null otherwise.
        session = qobject_cast<app::SessionCoordinator*>(coordinator->coordinator());
        // Dropping start-up's events is why a test such as RecordCanvasTwice can expect "policy
        // prohibited" as the very first event.
        desktop.activation.events.clear();
    }

    void send(const SessionAction& action)
    {
        // `perform` alone does not open a window; the effect shows once the activation step has
        // passed, a gap the last test uses by stopping the coordinator in between.
        coordinator->proxy().perform(app::AppAction::session(action));
        passActivationStep();
    }

    static QUrl file(const char* name)
    {
        // Only a URL is made; nothing is created on disk, as the fake windows only keep the URL.
        return QUrl::fromLocalFile(QStringLiteral("/tmp/") + QLatin1StringView(name));
    }

    app::SessionCoordinator* session = nullptr;
};

} // namespace

// The first send opens an upload window, the second a video recorder; after clearing, a third
// Record Screen keeps that recorder as the controller, minimises the upload window and activates
// the application once.
TEST_F(SessionCoordinatorTest, RecordScreenWhileAMovieRecorderIsOpenKeepsItAndOpensNoOther)
{
    send(SessionAction::uploadFile(file("a.mp4")));
    send(SessionAction::recordScreen());
    ASSERT_EQ(windows.screenRecorders.size(), 1);
    EXPECT_EQ(windows.screenRecorders[0]->mode(), app::ScreenRecorderConfiguration::Mode::video);
    desktop.activation.events.clear();
    windows.journal.clear();

    send(SessionAction::recordScreen());

    EXPECT_EQ(windows.screenRecorders.size(), 1);
    EXPECT_EQ(windows.journal, QStringList({"minimise upload"}));
    EXPECT_EQ(desktop.activation.events, QStringList({"activate"}));
    EXPECT_EQ(session->screenRecorderController(), windows.screenRecorders[0].data());
}

TEST_F(SessionCoordinatorTest, RecordGifWhileAMovieRecorderIsOpenHidesItAndOpensAGifRecorder)
{
    send(SessionAction::recordScreen());

    send(SessionAction::recordGif());

    ASSERT_EQ(windows.screenRecorders.size(), 2);
    // The video recorder is hidden once, not closed, and the new recorder becomes the controller
    // in gif mode.
    EXPECT_EQ(windows.screenRecorders[0]->hideCount, 1);
    EXPECT_EQ(windows.screenRecorders[1]->mode(), app::ScreenRecorderConfiguration::Mode::gif);
    EXPECT_EQ(session->screenRecorderController(), windows.screenRecorders[1].data());
    support::ShellFixture::flushReleasedObjects();
    // The entry tests false once the released recorder is gone after `flushReleasedObjects`, so
    // the coordinator kept no hold on it.
    EXPECT_FALSE(windows.screenRecorders[0]);

    // A finished recording ends its controller; the released one's late report changes nothing.
    windows.screenRecorders[1]->finish();
    EXPECT_EQ(session->screenRecorderController(), nullptr);
}

TEST_F(SessionCoordinatorTest, AMovieRecordingReplacedByAGifIsFinishedAndItsFileGoesToTheUpload)
{
    send(SessionAction::recordScreen());
    // With a recording on, replacing the recorder must not simply drop it.
    windows.screenRecorders[0]->recording.isOn = true;

    send(SessionAction::recordGif());

    ASSERT_EQ(windows.screenRecorders.size(), 2);
    EXPECT_EQ(session->screenRecorderController(), windows.screenRecorders[1].data());
    EXPECT_EQ(windows.screenRecorders[0]->hideCount, 1);
    // Exactly one finish request goes to the recording, and the old recorder outlives the flush,
    // so `recordingOwners` counts two: the old one awaiting its movie and the new one.
    EXPECT_EQ(windows.screenRecorders[0]->recording.finishRequests, 1);
    support::ShellFixture::flushReleasedObjects();
    ASSERT_TRUE(windows.screenRecorders[0]) << "kept until its movie is finished";
    EXPECT_EQ(session->recordingOwners().size(), 2);

    // The movie's delivery reaches the coordinator; after the activation step it opens an upload
    // window with source `recording`, and only then can the old recorder be released while the gif
    // recorder stays the controller.
    windows.screenRecorders[0]->recording.deliver(file("movie.mp4"));
    passActivationStep();

    ASSERT_EQ(windows.uploadWindows.size(), 1);
    EXPECT_EQ(windows.uploadWindows[0]->fileUrl, file("movie.mp4"));
    EXPECT_EQ(windows.uploadWindows[0]->source, app::UploadSource::recording);
    support::ShellFixture::flushReleasedObjects();
    EXPECT_FALSE(windows.screenRecorders[0]);
    EXPECT_EQ(session->screenRecorderController(), windows.screenRecorders[1].data());
}

TEST_F(SessionCoordinatorTest, RecordCanvasTwiceShowsTheOneCanvasWindowAgain)
{
    send(SessionAction::recordCanvas());
    send(SessionAction::recordCanvas());

    ASSERT_EQ(windows.canvasWindows.size(), 1);
    EXPECT_EQ(windows.canvasWindows[0]->showCount, 2);
    EXPECT_EQ(session->windowControllers().size(), 1);
    // Four events for two requests: the first window changes the policy to prohibited and then
    // regular and activates; the second request only shows the same window again and activates.
    EXPECT_EQ(desktop.activation.events,
        QStringList({"policy prohibited", "policy regular", "activate", "activate"}));
}

TEST_F(SessionCoordinatorTest, ClosingTheLastWindowMakesTheApplicationAnAccessoryAgain)
{
    send(SessionAction::uploadFile(file("a.mp4")));
    send(SessionAction::uploadFile(file("a.mp4")));
    ASSERT_EQ(windows.uploadWindows.size(), 2);
    EXPECT_EQ(desktop.activation.policy(), platform::ActivationPolicy::regular);

    // With one of the two upload windows left, the policy stays regular; only closing the last one
    // makes it accessory and logs the new policy.
    windows.uploadWindows[0]->close();
    EXPECT_EQ(session->windowControllers().size(), 1);
    EXPECT_EQ(desktop.activation.policy(), platform::ActivationPolicy::regular);

    windows.uploadWindows[1]->close();
    EXPECT_TRUE(session->windowControllers().isEmpty());
    EXPECT_EQ(desktop.activation.policy(), platform::ActivationPolicy::accessory);
    EXPECT_FALSE(logLines(QStringLiteral(" -> new policy: accessory")).isEmpty());
}

TEST_F(SessionCoordinatorTest, StopClosesEveryWindowAndMakesTheApplicationAnAccessory)
{
    send(SessionAction::uploadFile(file("a.mp4")));
    send(SessionAction::uploadRecording(file("b.mp4")));
    windows.journal.clear();

    // `stop` closes each window, giving one "close upload" per window, two here, and returns to
    // the accessory policy.
    session->stop();

    EXPECT_EQ(windows.journal, QStringList({"close upload", "close upload"}));
    EXPECT_TRUE(session->windowControllers().isEmpty());
    EXPECT_EQ(desktop.activation.policy(), platform::ActivationPolicy::accessory);
}

TEST_F(SessionCoordinatorTest, UploadVideoAsksForAFileAndUploadsTheChosenOne)
{
    windows.openPanelAnswer = file("chosen.mov");
    // The status item's "uploadFile" runs the open panel; the chosen file opens with source
    // `chosenFile`.
    desktop.statusItem->choose(QStringLiteral("uploadFile"));
    passActivationStep();

    EXPECT_EQ(windows.openPanelRuns, 1);
    ASSERT_EQ(windows.uploadWindows.size(), 1);
    EXPECT_EQ(windows.uploadWindows[0]->fileUrl, file("chosen.mov"));
    EXPECT_EQ(windows.uploadWindows[0]->source, app::UploadSource::chosenFile);

    // With no answer, as when the panel is cancelled, the panel still runs but no second window
    // opens.
    windows.openPanelAnswer.reset();
    desktop.statusItem->choose(QStringLiteral("uploadFile"));
    passActivationStep();
    EXPECT_EQ(windows.openPanelRuns, 2);
    EXPECT_EQ(windows.uploadWindows.size(), 1);
}

TEST_F(SessionCoordinatorTest, UrlsOfOtherSchemesOpenOnlyWhenTheyAreWebAddresses)
{
    struct Case {
        const char* url;
        bool opened;
    };
    // Only the http and https rows are opened; the tarnvik and tarnvik-macos rows are refused too,
    // and none of the rows clicks the status item or sets a destination.
    const Case cases[] = {
        {"https://acme.tarnvik.com/videos/7", true},
        {"http://example.com/", true},
        {"file:///etc/passwd", false},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"tarnvik://settings", false},
        {"tarnvik://record", false},
        {"tarnvik-macos://record?series=42", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.url);
        desktop.workspace.openedUrls.clear();
        session->handleURL(QUrl(QString::fromLatin1(row.url)));
        EXPECT_EQ(desktop.workspace.openedUrls.size(), row.opened ? 1 : 0);
    }
    EXPECT_EQ(desktop.statusItem->clickCount, 0);
    EXPECT_FALSE(session->recordingDestination());
    // Six rows are refused but three log lines are expected, so not every refused URL gives this
    // line; the three non-web schemes here (file, ftp, javascript) account for that count.
    EXPECT_EQ(logLines(QStringLiteral("only web addresses are opened")).size(), 3);
}

TEST_F(SessionCoordinatorTest, ASeriesIdWithControlCharactersIsRefusedAndLoggedOnOneLine)
{
    // Percent-encoded control characters: a newline followed by a forged "[SessionCoordinator]
    // forged" prefix, a NUL and a carriage return.
    for (const char* id : {"42%0A%5BSessionCoordinator%5D%20forged", "42%00", "42%0D"}) {
        SCOPED_TRACE(id);
        desktop.notificationCenter.requests.clear();
        const int logged = log.texts().size();

        session->handleURL(QUrl(QStringLiteral("tarnvik://record?series_id=") + QLatin1StringView(id)));

        EXPECT_FALSE(session->recordingDestination());
        EXPECT_EQ(desktop.statusItem->clickCount, 0);
        const QStringList lines = log.texts().mid(logged);
        // Exactly one new log line per link: the control character after "42" appears escaped
        // behind a backslash, so the forged text cannot start a line of its own.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(
            lines[0].startsWith(QStringLiteral("[SessionCoordinator] *** Error: ignoring a record link whose "
                                               "series_id holds control characters: 42\\")))
            << lines[0].toStdString();
        // Each refused link also gives one notification, which is why the requests are cleared at
        // the start of each pass.
        ASSERT_EQ(desktop.notificationCenter.requests.size(), 1);
        EXPECT_EQ(desktop.notificationCenter.requests[0].title, QStringLiteral("Tarnvik didn't use a link"));
    }
}

TEST_F(SessionCoordinatorTest, TheOtherSchemeRecordUrlSetsTheDestinationToo)
{
    // The macOS scheme's record link is taken as well; of two series_id values the first, "abc",
    // is used, and the status item is clicked once to offer the menu.
    session->handleURL(QUrl(QStringLiteral("tarnvik-macos://record?series_id=abc&series_id=def")));

    EXPECT_EQ(session->recordingDestination(), recorder::RecorderDestination::series(QStringLiteral("abc")));
    EXPECT_EQ(desktop.statusItem->clickCount, 1);
}

TEST_F(SessionCoordinatorTest, AWindowThatCannotOpenIsLoggedAndToldToTheUserWithTheReason)
{
    // Both windows are unavailable and the recorder has a failure reason; the record link sets a
    // destination first so the end can check that no failed window consumed it.
    windows.unavailable = {WindowKind::upload, WindowKind::canvas};
    windows.screenRecorderFailure = QStringLiteral("no screen can be recorded here");
    session->handleURL(QUrl(QStringLiteral("tarnvik://record?series_id=42")));

    send(SessionAction::uploadFile(file("a.mp4")));
    send(SessionAction::recordCanvas());
    send(SessionAction::recordScreen());

    EXPECT_TRUE(session->windowControllers().isEmpty());
    EXPECT_EQ(session->screenRecorderController(), nullptr);
    // Each failure is logged as "opening the <window>: unavailable: <reason>", in the order the
    // actions were sent.
    EXPECT_EQ(logLines(QStringLiteral("*** Error: opening")),
        QStringList({"[SessionCoordinator] *** Error: opening the upload window: unavailable: the upload "
                     "window is not part of this build yet",
            "[SessionCoordinator] *** Error: opening the canvas window: unavailable: the canvas window is "
            "not part of this build yet",
            "[SessionCoordinator] *** Error: opening the screen recorder: unavailable: no screen can be "
            "recorded here"}));
    QStringList notices;
    for (const platform::NotificationRequest& request : desktop.notificationCenter.requests)
        notices.append(request.title + u'|' + request.body);
    // The notification body capitalises the reason and adds a full stop, e.g. "no screen can be
    // recorded here" becomes "Unavailable: no screen can be recorded here."; the upload title
    // names the file in curly quotes.
    EXPECT_EQ(notices,
        QStringList({"Tarnvik couldn't open \u201ca.mp4\u201d for uploading|Unavailable: the upload window "
                     "is "
                     "not part of this build yet.",
            "Tarnvik couldn't open the canvas|Unavailable: the canvas window is not part of this build yet.",
            "Tarnvik couldn't open the screen recorder|Unavailable: no screen can be recorded here."}));
    // Nothing took the destination.
    EXPECT_EQ(session->recordingDestination(), recorder::RecorderDestination::series(QStringLiteral("42")));
}

TEST_F(SessionCoordinatorTest, AWindowAskedForJustBeforeSignOutDoesNotOpenInTheStoppedCoordinator)
{
    coordinator->proxy().perform(app::AppAction::session(SessionAction::uploadFile(file("a.mp4"))));
    // The action is still pending when `startCoordinator` runs; per the test's name, the
    // coordinator that took it is stopped by then, so the following step must open nothing.
    coordinator->startCoordinator();

    passActivationStep();

    EXPECT_TRUE(windows.uploadWindows.isEmpty());
}
