/*
 * End-to-end tests that drive the signed-in application on an X server through its tray, its
 * "Recording", "Region" and "Controls" views and real pointer events, then inspect the files left
 * behind. The fixture builds the desktop services, window factory and coordinator over a fake
 * session store, fake media access and a fake service, with settings and data kept in a temporary
 * folder. It listens to the coordinator's proxy and keeps the URL of the last upload request,
 * which most tests wait for. Each test outcome is then checked with MovieProbe or GifStructure
 * against the region's 640 × 360 size and the shown elapsed time.
 */
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Integration/Integration.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderController.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Util/Scheduler.h"
#include "tests/support/FakeTarnvikService.h"
#include "tests/support/Media/GifStructure.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/ScreenRecorderUser.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/FakeMediaAccess.h"
#include "tests/support/Shell/ShellFixture.h"
#include "tests/support/Shell/X11Desktop.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Upload/Questions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;
using Kind = app::ScreenRecorderState::Kind;

namespace {

// The region drawn in every test, over a test pattern: 640 × 360 points at (200, 200).
const QRect region {200, 200, 640, 360};

// The signed-in application with the real tray, windows, screen capture and engine on the test
// environment's X server (1920 × 1080, no window manager, no compositor); recordings go to a folder of
// the test's own. The user's part is played with xdotool: real pointer events through the X server.
class ScreenRecorderEndToEndTest : public ::testing::Test {
protected:
    // Member initializers have run by now in declaration order, so the folder already exists for
    // the desktop services' crash-report path; windows and coordinator are built here because they
    // need the store, media access and settings.
    ScreenRecorderEndToEndTest()
    {
        // Native user-scope settings are written under the test's own folder, so what the
        // application stores during a test stays there.
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("config")));
        // Only the release feed path is given a response here: an RSS document with an empty
        // channel.
        service.serve(QStringLiteral("GET"), QStringLiteral("/release/appcast.xml"),
            {200, "application/xml", "<rss version=\"2.0\"><channel/></rss>"});
        // Both feed URLs point at the fake service, so update checks go to it.
        app::ShellSettings settings = support::ShellFixture::testSettings();
        settings.releaseFeedUrl = service.url(QStringLiteral("/release/appcast.xml"));
        settings.betaFeedUrl = service.url(QStringLiteral("/beta/appcast.xml"));
        // A saved session in the store lets the coordinator start signed in.
        store.saved = std::make_shared<support::FakeSession>();
        windows = std::make_unique<app::ShellWindowFactory>(desktop,
            support::FakeAuthenticator::factory(std::make_shared<support::FakeAuthenticator>()),
            QStringLiteral("2.3"), QStringLiteral("41"),
            support::recorderServicesIn(mediaAccess, folder.filePath(QStringLiteral("data"))));
        // The scheduler is the shared main-thread one, so queued work runs only while a test waits
        // on the event loop, as waitFor does.
        coordinator = std::make_unique<app::AppCoordinator>(
            app::ShellServices {desktop, *windows, store, util::MainThreadScheduler::shared(), mediaAccess},
            settings);
        // Kept as it comes: more actions follow it (the upload window this session cannot open says so).
        QObject::connect(&coordinator->proxy(), &app::AppProxy::requested, coordinator.get(),
            [this](const app::AppAction& action) {
                // Only session actions of kind uploadRecording are kept; a later one replaces an
                // earlier URL, and every other action passes without effect.
                if (action.kind() == app::AppAction::Kind::session
                    && action.sessionAction().kind() == app::SessionAction::Kind::uploadRecording)
                    handedToUpload = action.sessionAction().url();
            });
    }

    // Members are destroyed in reverse declaration order, which would take the pattern window and
    // handedToUpload before the coordinator.
    ~ScreenRecorderEndToEndTest() override
    {
        // Resetting first destroys the coordinator while every other member is still alive, before
        // the released objects are flushed.
        coordinator.reset();
        support::ShellFixture::flushReleasedObjects();
    }

    QString recordingsFolder() const { return folder.filePath(QStringLiteral("data/Recordings")); }
    // Draws the region over the pattern, records and waits until the controls show this much time.
    void recordRegionUntil(const QString& elapsed)
    {
        // The pattern is shown first, so the drawn region lies over known colours.
        ASSERT_TRUE(pattern.showAndWait());
        ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Record Screen")));
        // The region segment must be chosen before the "Region" view appears; drawing is only
        // tried once that view is visible.
        ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("regionSegment")));
        ASSERT_TRUE(
            support::waitFor([] { return support::visibleView(QStringLiteral("Region")) != nullptr; }));
        ASSERT_TRUE(drawRegion());
        ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("recordButton")));
        // An ASSERT here returns only from this helper, so a failure still lets the calling test
        // run on.
        ASSERT_TRUE(user().waitForElapsed(elapsed));
    }
    QStringList recordings() const { return QDir(recordingsFolder()).entryList(QDir::Files); }
    // Each call builds a new ScreenRecorderUser around the coordinator; controller() goes through
    // it and is null once the recorder has ended, which several tests wait for.
    support::ScreenRecorderUser user() const { return support::ScreenRecorderUser(*coordinator); }
    app::ScreenRecorderController* controller() const { return user().controller(); }
    bool drawRegion() { return user().drawRegion(region); }

    // What the configuration panel says of the last recording's failure, once it says it; empty when it
    // does not.
    static QString failureOnThePanel()
    {
        // A panel counts only while it is visible and its failureMessage item is shown; a visible
        // panel without the message yields null.
        const auto shownPanel = [] {
            QQuickView* panel = support::visibleView(QStringLiteral("Recording"));
            return panel && support::isShown(*panel, QStringLiteral("failureMessage")) ? panel : nullptr;
        };
        // A timeout gives an empty string, so callers' checks on the text fail instead of reading
        // a null panel.
        if (!support::waitFor([&] { return shownPanel() != nullptr; }))
            return {};
        // The view is looked up again instead of kept from the wait, so the text comes from the
        // panel shown now.
        return support::itemNamed(*shownPanel(), QStringLiteral("failureMessage"))
            ->property("text")
            .toString();
    }

    // The file the last finished recording handed to the upload.
    std::optional<QUrl> uploadedRecording() const { return handedToUpload; }

    QTemporaryDir folder;
    support::FakeTarnvikService service;
    // Built in the initializer list because folder is declared above it; the scheduler is the same
    // shared main-thread one the coordinator gets.
    platform::DesktopServices desktop = platform::integration().makeDesktopServices(
        {QStringLiteral("41"), QStringLiteral("2.3"), folder.filePath(QStringLiteral("CrashReports")),
            QStringLiteral("/usr/bin/tarnvik-desktop")},
        util::MainThreadScheduler::shared());
    support::FakeSessionStore store;
    support::FakeMediaAccess mediaAccess;
    std::unique_ptr<app::ShellWindowFactory> windows;
    std::unique_ptr<app::AppCoordinator> coordinator;
    // The pattern covers the same rect as the region, so every pixel recorded in it comes from the
    // pattern.
    support::TestPatternWindow pattern {region};
    // Empty until an uploadRecording action arrives; tests treat its value as the finished
    // recording.
    std::optional<QUrl> handedToUpload;
};

} // namespace

// Full path: tray, configuration panel, region picker, recording, Stop, then the movie's size,
// length and colours.
TEST_F(ScreenRecorderEndToEndTest, ARegionChosenFromTheTrayIsRecordedIntoAnMp4OfItsSizeAndHandedToUpload)
{
    ASSERT_TRUE(pattern.showAndWait());
    ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Record Screen")));
    ASSERT_TRUE(
        support::waitFor([] { return support::visibleView(QStringLiteral("Recording")) != nullptr; }));
    support::saveScreenshot(QStringLiteral("e2e-configuration-panel"));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("regionSegment")));
    ASSERT_TRUE(support::waitFor([] { return support::visibleView(QStringLiteral("Region")) != nullptr; }));
    ASSERT_TRUE(drawRegion());
    // The model's region must equal the rect dragged with the real pointer, converted to QRectF.
    EXPECT_EQ(controller()->screenRecorder().screenRegionRect(), QRectF(region));
    support::saveScreenshot(QStringLiteral("e2e-region-picker"));

    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("recordButton")));
    ASSERT_TRUE(user().waitForElapsed(QStringLiteral("00:01")));
    support::saveScreenshot(QStringLiteral("e2e-controls-recording"));
    // Stop is pressed only once "00:03" is shown, which is why at least 2.5 s of movie is expected
    // below.
    ASSERT_TRUE(user().waitForElapsed(QStringLiteral("00:03")));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Controls"), QStringLiteral("stopButton")));

    // The stopped recording reaches the fixture only through the upload request, so the file is
    // taken from that URL.
    ASSERT_TRUE(support::waitFor([&] { return uploadedRecording().has_value(); }));
    const QString file = uploadedRecording()->toLocalFile();
    EXPECT_TRUE(file.startsWith(recordingsFolder()));
    const support::MovieSummary movie = support::MovieProbe::summarize(file);
    ASSERT_TRUE(movie.video);
    EXPECT_EQ(movie.video->width, 640);
    EXPECT_EQ(movie.video->height, 360);
    EXPECT_GE(movie.durationSeconds, 2.5);
    // The region is a hole in the picker: the movie shows the pattern beneath, not the dimming.
    QImage last;
    // Every frame is decoded and only the last is kept, so the colour check looks at the end of
    // the recording.
    support::MovieProbe::decodeVideo(file, [&](double, const QImage& frame) { last = frame; });
    // Screen coordinates become frame coordinates by subtracting the region's corner: a quarter
    // centred at (360, 290) would be read at pixel (160, 90) of the frame.
    const QPoint sample = pattern.quarterSample(0).center() - region.topLeft();
    const QColor seen = last.pixelColor(sample);
    // A tolerance of 40 per channel leaves room for encoding loss while still telling the pattern
    // from a dimmed picker.
    EXPECT_NEAR(seen.red(), support::TestPatternWindow::quarterColors[0].red(), 40)
        << seen.name().toStdString();
    EXPECT_NEAR(seen.green(), support::TestPatternWindow::quarterColors[0].green(), 40);
    EXPECT_TRUE(support::waitFor([&] { return controller() == nullptr; })) << "the recorder ended itself";
}

// "Record GIF" goes straight to the region picker, with no panel or segment choice in between, and
// recording starts from the controls.
TEST_F(ScreenRecorderEndToEndTest, AGifChosenFromTheTrayIsRecordedAtItsRegionsSizeAndHandedToUpload)
{
    ASSERT_TRUE(pattern.showAndWait());
    ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Record GIF")));
    ASSERT_TRUE(support::waitFor([] { return support::visibleView(QStringLiteral("Region")) != nullptr; }));
    ASSERT_TRUE(drawRegion());
    support::saveScreenshot(QStringLiteral("e2e-gif-before-recording"));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Controls"), QStringLiteral("gifRecordButton")));
    ASSERT_TRUE(user().waitForElapsed(QStringLiteral("00:03")));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Controls"), QStringLiteral("stopButton")));

    ASSERT_TRUE(support::waitFor([&] { return uploadedRecording().has_value(); }));
    const QString file = uploadedRecording()->toLocalFile();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".gif")));
    const support::GifStructure gif = support::GifStructure::read(file);
    // The canvas must match the region drawn, 640 × 360.
    EXPECT_EQ(gif.canvasSize, QSize(640, 360));
    // At least 25 images over about three seconds of recording.
    EXPECT_GE(gif.imageCount, 25);
    // In GIF's loop extension a count of 0 means the animation repeats forever.
    EXPECT_EQ(gif.loopCount, 0);
}

// No pattern is shown here; the laser stroke and the cancel path are what is checked.
TEST_F(ScreenRecorderEndToEndTest, TheLaserDrawsOverTheRegionAndARecordingCanceledFromTheControlsLeavesNoFile)
{
    ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Record Screen")));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("regionSegment")));
    ASSERT_TRUE(support::waitFor([] { return support::visibleView(QStringLiteral("Region")) != nullptr; }));
    ASSERT_TRUE(drawRegion());
    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("recordButton")));
    ASSERT_TRUE(user().waitForElapsed(QStringLiteral("00:01")));
    // Waiting for the file to appear makes the later empty folder proof that cancel deleted it,
    // not that nothing was written.
    ASSERT_TRUE(support::waitFor([&] { return !recordings().isEmpty(); })) << "the movie is being written";

    // The laser draws over the region (here over the desktop), which the picker leaves as a hole where
    // nothing composites; meanwhile the controls still take their clicks.
    app::ScreenRecorder& model = controller()->screenRecorder();
    ASSERT_TRUE(user().clickItem(QStringLiteral("Controls"), QStringLiteral("laserPointerSegment")));
    ASSERT_TRUE(support::waitFor([&] { return model.annotationToolsEnabled(); }));
    recorder::LaserStrokes& strokes = controller()->regionPickerWindow()->strokes();
    // (560, 420) and (760, 520) both fall inside the region, which spans x 200–840 and y 200–560,
    // so the stroke is drawn over it.
    ASSERT_TRUE(support::xdotool({QStringLiteral("mousemove"), QStringLiteral("560"), QStringLiteral("420"),
        QStringLiteral("mousedown"), QStringLiteral("1")}));
    ASSERT_TRUE(
        support::xdotool({QStringLiteral("mousemove"), QStringLiteral("760"), QStringLiteral("520")}));
    // At least two points in the current stroke show the pointer's motion reached the picker while
    // the button was held.
    EXPECT_TRUE(support::waitFor([&] { return strokes.currentStroke().points().size() >= 2; }))
        << "the pointer over the region draws";
    support::saveScreenshot(QStringLiteral("e2e-laser-stroke"));
    // The button is released and the pointer tool is chosen again before trashing, so the trash
    // click reaches the controls as an ordinary click.
    ASSERT_TRUE(support::xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Controls"), QStringLiteral("mousePointerSegment")));
    ASSERT_TRUE(support::waitFor([&] { return !model.annotationToolsEnabled(); }));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Controls"), QStringLiteral("trashButton")));

    EXPECT_TRUE(support::waitFor([&] { return recordings().isEmpty(); }))
        << recordings().join(", ").toStdString();
    // A canceled recording must never be handed to the upload.
    EXPECT_FALSE(uploadedRecording());
    EXPECT_TRUE(support::waitFor([&] { return controller() == nullptr; }));
}

// A recordings path that cannot be made fails the start; after cancel the tray must start a
// working recording.
TEST_F(ScreenRecorderEndToEndTest, ARecordingThatFailsIsExplainedAndTheTrayStartsANewOne)
{
    // The recordings folder cannot be made: a file stands in its place.
    QDir().mkpath(folder.filePath(QStringLiteral("data")));
    // The data folder is made first because opening a file does not create its parent folders; the
    // empty file then takes the recordings folder's name.
    QFile blocker(recordingsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Record Screen")));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("recordButton")));
    const QString message = failureOnThePanel();
    EXPECT_TRUE(message.startsWith("The recording could not be made: ")) << message.toStdString();
    support::saveScreenshot(QStringLiteral("e2e-recording-failed"));
    // After the failure the model is idle while the controller and its panel stay up to show the
    // message.
    EXPECT_TRUE(controller()->screenRecorder().isIdle());

    // The user gives up on this one; the tray starts the next, which records.
    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("cancelButton")));
    ASSERT_TRUE(support::waitFor([&] { return controller() == nullptr; }));
    // Removing the blocker lets the second recording create its folder.
    ASSERT_TRUE(QFile::remove(recordingsFolder()));
    ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Record Screen")));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("recordButton")));
    ASSERT_TRUE(user().waitForElapsed(QStringLiteral("00:01")));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Controls"), QStringLiteral("stopButton")));
    EXPECT_TRUE(support::waitFor([&] { return uploadedRecording().has_value(); }));
}

namespace {

// A finished movie: its index in front and no fragments left, as players and the upload expect.
void expectFinishedMovie(const QString& file, double minimumSeconds)
{
    // Top-level box names in file order.
    const QStringList boxes = support::MovieProbe::topLevelBoxes(file);
    // ftyp then moov first means the index comes before the media data.
    EXPECT_EQ(boxes.mid(0, 2), QStringList({"ftyp", "moov"})) << boxes.join(' ').toStdString();
    // A moof box would mean the movie was left in fragments.
    EXPECT_FALSE(boxes.contains("moof")) << boxes.join(' ').toStdString();
    EXPECT_GE(support::MovieProbe::summarize(file).durationSeconds, minimumSeconds);
}

// The question on screen; null when there is none.
QMessageBox* shownQuestion()
{
    // Null when no QMessageBox is visible as a top-level window.
    return support::visibleTopLevel<QMessageBox>();
}

// Clicks the question's button with the real pointer.
bool answer(QMessageBox& question, const QString& buttonText)
{
    // Buttons are matched by exact text; false when none matches or the click fails.
    for (QAbstractButton* button : question.buttons()) {
        if (button->text() == buttonText)
            return support::clickAt(button->mapToGlobal(button->rect().center()));
    }
    return false;
}

} // namespace

// Closing the picker alone keeps the recording running; closing the controls, the last window,
// finishes it as Stop does.
TEST_F(ScreenRecorderEndToEndTest, ClosingTheRecordingsLastWindowStopsItAndItsMovieGoesToUpload)
{
    recordRegionUntil(QStringLiteral("00:02"));
    app::ScreenRecorder& model = controller()->screenRecorder();
    // Local X11Desktop that sends close requests as a window manager would, as the X server runs
    // none.
    support::X11Desktop desktop;

    // The window manager's close on the picker: the recording runs on, with its controls.
    desktop.closeAsWindowManager(*controller()->regionPickerWindow());
    ASSERT_TRUE(support::waitFor([&] { return !controller()->regionPickerWindow()->isVisible(); }));
    EXPECT_TRUE(model.isRecording());
    ASSERT_NE(support::visibleView(QStringLiteral("Controls")), nullptr);

    // And on the controls, the last window: the recording stops and is finished as with Stop.
    desktop.closeAsWindowManager(*support::visibleView(QStringLiteral("Controls")));

    ASSERT_TRUE(support::waitFor([&] { return uploadedRecording().has_value(); }))
        << "still recording unseen: " << model.state().description().toStdString();
    // 1.5 s minimum because the windows are closed right after "00:02" is shown.
    expectFinishedMovie(uploadedRecording()->toLocalFile(), 1.5);
    EXPECT_TRUE(support::waitFor([&] { return controller() == nullptr; }));
}

// Cancel on the quit question must leave the recording running and not quit; "Stop and Quit" must
// finish the movie before quitting.
TEST_F(ScreenRecorderEndToEndTest, QuitDuringARecordingAsksFirstAndStopAndQuitFinishesTheMovie)
{
    recordRegionUntil(QStringLiteral("00:02"));
    // The spy counts quitting signals, so quitting must stay at 0 after Cancel and reach exactly 1
    // after Stop and Quit.
    QSignalSpy quitting(coordinator.get(), &app::AppCoordinator::quitting);

    ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Quit")));
    ASSERT_TRUE(support::waitFor([] { return shownQuestion() != nullptr; })) << "quit without asking";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shownQuestion()));
    support::saveScreenshot(QStringLiteral("e2e-quit-while-recording"));
    EXPECT_EQ(shownQuestion()->text(), "Quit while recording?");
    // Answered with the real pointer, as a user would.
    ASSERT_TRUE(answer(*shownQuestion(), QStringLiteral("Cancel")));
    ASSERT_TRUE(support::waitFor([] { return shownQuestion() == nullptr; }));
    EXPECT_TRUE(controller()->screenRecorder().isRecording());
    EXPECT_EQ(quitting.size(), 0);

    ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Quit")));
    ASSERT_TRUE(support::waitFor([] { return shownQuestion() != nullptr; }));
    ASSERT_TRUE(answer(*shownQuestion(), QStringLiteral("Stop and Quit")));

    ASSERT_TRUE(support::waitFor([&] { return quitting.size() == 1; }));
    // The movie is found in the folder, not through the upload, since the application is quitting.
    const QStringList movies = recordings();
    ASSERT_EQ(movies.size(), 1);
    expectFinishedMovie(QDir(recordingsFolder()).filePath(movies.first()), 2.5);
}

TEST_F(ScreenRecorderEndToEndTest, ADiskThatFillsStopsTheRecordingAndThePanelSaysWhyAndKeepsWhatWasRecorded)
{
    // Tests that cannot mount a disk skip instead of failing.
    if (!support::SmallDisk::canMount())
        GTEST_SKIP() << "mounting a small disk is not allowed here";
    // Room to begin (64 MB) on the recordings' disk, and a few megabytes more for someone else to take.
    ASSERT_TRUE(QDir().mkpath(recordingsFolder()));
    // 72ull << 20 is 72 MiB; the disk is mounted over the recordings folder made just above.
    support::SmallDisk disk(72ull << 20, recordingsFolder());
    ASSERT_TRUE(disk.isMounted()) << disk.problem().toStdString();
    ASSERT_TRUE(pattern.showAndWait());
    ASSERT_TRUE(user().chooseFromTray(QStringLiteral("Record Screen")));
    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("recordButton")));
    ASSERT_TRUE(user().waitForElapsed(QStringLiteral("00:01")));
    // More than 50,000 bytes in the one file shows the movie is being written before the disk is
    // filled.
    ASSERT_TRUE(support::waitFor([&] {
        return recordings().size() == 1 && QFileInfo(disk.filePath(recordings().first())).size() > 50'000;
    }));
    const QString movie = disk.filePath(recordings().first());

    // Another file takes the disk's free space while the recording runs.
    ASSERT_TRUE(disk.fill(QStringLiteral("someone else's.bin"), 0));

    // The recording's panel comes back with the reason, and nothing goes to the upload.
    const QString message = failureOnThePanel();
    // The message names the kept file's full path, through the disk's own filePath.
    EXPECT_EQ(message,
        QStringLiteral("The recording stopped: the disk is full; what was recorded until then is kept in %1.")
            .arg(movie));
    support::saveScreenshot(QStringLiteral("e2e-disk-full"));
    EXPECT_TRUE(controller()->screenRecorder().isIdle());
    EXPECT_FALSE(uploadedRecording());
    // At least 10 video frames must remain readable in the partial movie.
    EXPECT_GE(support::MovieProbe::videoFrameTimes(movie).size(), 10u);

    ASSERT_TRUE(user().clickItem(QStringLiteral("Recording"), QStringLiteral("cancelButton")));
    EXPECT_TRUE(support::waitFor([&] { return controller() == nullptr; }));
    // Canceling after the failure must not delete what was recorded.
    EXPECT_TRUE(QFile::exists(movie)) << "what was recorded stays";
}
