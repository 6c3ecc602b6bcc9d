/*
 * Tests the canvas recorder window controller against fakes: a manual scheduler that moves only
 * when a test advances it, a factory that keeps every engine it makes, dialogs that replay
 * scripted answers and record the questions and messages, a fake window system, and a recorder of
 * the actions sent through the proxy. Each test opens windows through the fixture, which builds
 * the controller's services from the fixture's fields at the moment of the call, so a test changes
 * a field such as makeDevices first. A test that opens a second window drops the first one and
 * flushes the released objects beforehand. Engines move on only when a test calls reportStart,
 * reportFinish or reportFailure.
 */
#include "Tarnvik/CanvasWindow/CanvasRecorderWindowController.h"

#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "Recorder/CanvasViews/SlideBackgroundView.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "UICore/Colors.h"
#include "tests/support/CanvasWindow/FakeCanvasDialogs.h"
#include "tests/support/CanvasWindow/FakeCanvasEngine.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Devices/FakeCameraPreview.h"
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/FakeWindowSystem.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/SentActions.h"
#include "tests/support/Shell/ShellFixture.h"
#include "tests/support/Shell/ViewDriver.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using app::CanvasRecorderWindowController;
using recorder::Slide;
using recorder::Slideshow;
using support::FakeCameraPreview;

namespace {

// The one camera the test's camera picture can show.
const platform::CaptureDevice connectedCamera {
    .id = QStringLiteral("/dev/video4"), .name = QStringLiteral("Desk camera")};

// A platform with one device that lists it only when the test lets it: the machine's platforms answer
// after the window is made.
class LateDeviceProvider final : public platform::CaptureDeviceProvider {
public:
    // Keeps the single device that it lists once the test has called answer().
    explicit LateDeviceProvider(platform::CaptureDevice device) : m_device(std::move(device)) { }

    // Polls once a millisecond; each sleep suspends the coroutine, so the event loop and the
    // window keep running while the list is held back.
    QCoro::Task<platform::CaptureDeviceList> listDevices() override
    {
        while (!m_mayAnswer)
            co_await QCoro::sleepFor(1ms);
        // The one device is both the only entry in the list and the default.
        co_return platform::CaptureDeviceList {{m_device}, m_device};
    }

    // Called by the test only after the window exists, so the listing reaches a window that is
    // already open.
    void answer() { m_mayAnswer = true; }

private:
    platform::CaptureDevice m_device;
    bool m_mayAnswer = false;
};

const QString space = app::Toolbar::flexibleSpaceIdentifier;
// The editing toolbar: the two flexible spaces put "record" between the device items and the
// insertion items, and tests compare against this list to see that the editing layout is back.
const QStringList nineItems {"camera", "microphone", space, "record", space, "add-text", "add-emoji",
    "select-image", "select-background"};

// A canvas window on fakes: the test's clock, engine, dialogs and window system, files in a folder of its
// own.
class CanvasWindowTest : public ::testing::Test {
protected:
    // Each test's settings go to its own folder, so saved window frames and other settings neither
    // come from the user nor pass from one test to the next.
    CanvasWindowTest() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path()); }
    ~CanvasWindowTest() override
    {
        // The controller is dropped before the flush so that the objects it releases are flushed
        // while the fixture's fakes still exist; the members themselves are destroyed only after
        // this body runs.
        controller.reset();
        support::ShellFixture::flushReleasedObjects();
    }

    std::shared_ptr<CanvasRecorderWindowController> openWindow(bool show = true)
    {
        // Built again on each call from the current fields. The dialogs callback hands the same
        // shared fake to every hosting window, so questions and messages pile up across windows
        // until a test clears them. The camera preview lists only connectedCamera's id.
        app::CanvasWindowServices services {util::FileStore(QUrl::fromLocalFile(folder.path())), &scheduler,
            makeDevices, engines.factory(), [this](app::HostingWindowController&) { return dialogs; },
            windowSystem,
            [] { return std::make_unique<FakeCameraPreview>(QStringList {connectedCamera.id}); }};
        // Replaces the fixture's controller, so a test that opens a second window resets the first
        // one beforehand.
        controller = app::makeWindowController<CanvasRecorderWindowController>(
            std::make_shared<support::FakeSession>(), proxy, std::move(services));
        // closes counts the close handler's calls; closing can finish after close() returns, so
        // tests wait on this count.
        controller->setCloseHandler([this](app::WindowController&) { ++closes; });
        // Passing false keeps the window off screen, so a test can see what waits for the window
        // to be shown.
        if (show)
            controller->showWindow();
        return controller;
    }

    Slideshow& slideshow() { return controller->slideshow(); }

    // From editing through the countdown into recording, and past the start's delay.
    void recordUntilTheEngineStarts()
    {
        // The countdown lasts 3 s on the manual scheduler; the engine is made and started only
        // after the further recordingStartDelay, and neither happens unless the scheduler is
        // advanced.
        slideshow().send(Slideshow::ToggleRecording {});
        scheduler.advance(3s);
        ASSERT_TRUE(slideshow().isRecording());
        scheduler.advance(CanvasRecorderWindowController::recordingStartDelay);
    }

    void addText() { controller->performToolbarItem(QStringLiteral("add-text")); }

    // Waits for the draft writer to have written the slides as they are now.
    void flushDraft()
    {
        bool isFlushed = false;
        // An immediately called coroutine: it runs up to its first suspension, then resumes from
        // the event loop. It captures nothing and takes writer and flag by reference, which stay
        // valid because waitFor spins the loop until the flag is set.
        [](recorder::SlideshowWriter& writer, bool& flushed) -> QCoro::Task<> {
            co_await writer.flush();
            flushed = true;
        }(controller->writer(), isFlushed);
        ASSERT_TRUE(support::waitFor([&] { return isFlushed; }));
    }

    std::optional<QUrl> uploadedFile() const
    {
        // Looks at the last action sent, and only if it is an upload, so it reads the upload only
        // while nothing else has been sent after it.
        const std::optional<app::AppAction> action = sent.last();
        if (!action || action->kind() != app::AppAction::Kind::session
            || action->sessionAction().kind() != app::SessionAction::Kind::uploadRecording)
            return std::nullopt;
        return action->sessionAction().url();
    }

    // Which parts of being pinned the window shows: all three while recording, none while editing.
    QStringList pinnedParts() const
    {
        const QWindow& window = controller->window();
        QStringList parts;
        if (window.flags().testFlag(Qt::WindowStaysOnTopHint))
            parts.append(QStringLiteral("on top"));
        // Equal minimum and maximum sizes are taken to mean the user cannot resize the window.
        if (window.minimumSize() == window.maximumSize())
            parts.append(QStringLiteral("fixed size"));
        if (windowSystem->isOnAllDesktops(window))
            parts.append(QStringLiteral("on every desktop"));
        if (!windowSystem->isMovable(window))
            parts.append(QStringLiteral("not movable"));
        return parts;
    }
    // In the order pinnedParts checks them, so a window pinned in every way compares equal as a
    // list.
    const QStringList pinned {"on top", "fixed size", "on every desktop", "not movable"};

    // The default: both providers list nothing, and their reason "no devices" is the text the
    // microphone menu test expects to see.
    std::function<std::unique_ptr<recorder::DeviceManager>()> makeDevices = [] {
        return std::make_unique<recorder::DeviceManager>(
            std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no devices")),
            std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no devices")));
    };
    QTemporaryDir folder;
    support::ManualScheduler scheduler;
    support::FakeCanvasEngines engines;
    std::shared_ptr<support::FakeCanvasDialogs> dialogs = std::make_shared<support::FakeCanvasDialogs>();
    std::shared_ptr<support::FakeWindowSystem> windowSystem = std::make_shared<support::FakeWindowSystem>();
    app::AppProxy proxy;
    // Subscribes to proxy when it is built, so it is declared after proxy.
    support::SentActions sent {proxy};
    std::shared_ptr<CanvasRecorderWindowController> controller;
    int closes = 0;
};

} // namespace

TEST_F(CanvasWindowTest, ANewWindowWithoutADraftShowsTheNineItemsAndAsksNothing)
{
    openWindow();

    EXPECT_EQ(controller->window().status(), QQuickView::Ready);
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), nineItems);
    // Record is the item the presenter centres on the toolbar.
    EXPECT_EQ(controller->presenter().centeredItemIdentifier(), "record");
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_EQ(slideshow().aspectRatio(), util::AspectRatio::widescreen);
    EXPECT_EQ(controller->window().title(), "Canvas");
}

// The canvas's bubble shows the platform's camera picture as the screen recorder's does: mirrored, in a
// disc.
TEST_F(CanvasWindowTest, TheCameraBubbleShowsTheChosenCameraMirrored)
{
    // Swapped in before openWindow, because the services pick up makeDevices when the window is
    // made.
    makeDevices = [] {
        return std::make_unique<recorder::DeviceManager>(
            std::make_shared<support::FakeCaptureDeviceProvider>(
                QList<platform::CaptureDevice> {connectedCamera}, connectedCamera),
            std::make_shared<support::FakeCaptureDeviceProvider>());
    };
    openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));
    const recorder::CameraFeed& feed = *controller->canvasModel().cameraFeed();
    ASSERT_TRUE(support::waitFor([&] { return feed.hasPicture(); }));
    EXPECT_EQ(feed.camera(), connectedCamera);

    QQuickItem* bubble = support::itemNamed(controller->window(), QStringLiteral("cameraBubble"));
    ASSERT_NE(bubble, nullptr);
    // The bubble's rectangle in window pixels, so the fractions below map onto the screenshot.
    const QRectF disc = bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height()));
    QImage shot;
    // The picture's left half is red: mirrored, red is on the right.
    const auto colourAt = [&](double across, double down) {
        return QColor(shot.pixelColor(
            QPointF(disc.x() + disc.width() * across, disc.y() + disc.height() * down).toPoint()));
    };
    // Grabs the window again each time, since the camera's first frames can take several renders
    // to show up.
    EXPECT_TRUE(support::waitFor([&] {
        shot = support::grabAndSave(controller->window(), QStringLiteral("canvas-camera-bubble"));
        return colourAt(0.25, 0.5) == QColor(Qt::blue) && colourAt(0.75, 0.5) == QColor(Qt::red);
    }));
    // A point 2% in from the corner lies inside the bubble's square but outside its disc, so it
    // must not show the camera.
    EXPECT_NE(colourAt(0.02, 0.02), QColor(Qt::blue)) << "the corner of its square is clipped off";
}

// Escape used to answer the question's second button, "No, delete and start fresh": the draft was gone.
// Switched on before the platform had listed any device, the camera and the microphone were switched
// off for want of one and stayed off: the bubble never showed, the recording had no sound.
TEST_F(CanvasWindowTest, TheCameraAndMicrophoneListedAfterTheWindowOpensAreOn)
{
    const platform::CaptureDevice camera {
        .id = QStringLiteral("desk"), .name = QStringLiteral("Desk camera")};
    const platform::CaptureDevice microphone {.id = QStringLiteral("mic"), .name = QStringLiteral("Headset")};
    auto cameras = std::make_shared<LateDeviceProvider>(camera);
    auto microphones = std::make_shared<LateDeviceProvider>(microphone);
    makeDevices = [&] { return std::make_unique<recorder::DeviceManager>(cameras, microphones); };
    openWindow();
    const recorder::DeviceManager& devices = *slideshow().deviceManager();
    // Empty before answer(), so the test really covers devices that are listed after the window
    // opened.
    ASSERT_TRUE(devices.cameras().isEmpty());

    cameras->answer();
    microphones->answer();

    ASSERT_TRUE(
        support::waitFor([&] { return !devices.microphones().isEmpty() && !devices.cameras().isEmpty(); }));
    EXPECT_EQ(devices.camera().device, camera);
    EXPECT_TRUE(devices.camera().isEnabled());
    EXPECT_EQ(devices.microphone().device, microphone);
    EXPECT_TRUE(devices.microphone().isEnabled());
    recordUntilTheEngineStarts();
    // The late microphone also ends up in the first engine's configuration, so the recording would
    // have sound.
    EXPECT_EQ(engines.made.at(0)->configuration.microphone, microphone);
}

// Where the platform could list no microphone, the menu held only "None", and why was in the log alone.
TEST_F(CanvasWindowTest, TheMicrophoneMenuSaysWhyNoMicrophoneCanBeListed)
{
    openWindow();
    QQuickView& view = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QQuickItem* button = support::itemNamed(view.contentItem(), QStringLiteral("microphoneButton"));
    ASSERT_TRUE(button);
    // Clicks the button's centre, mapped into window coordinates.
    QTest::mouseClick(
        &view, Qt::LeftButton, {}, button->mapToScene(button->boundingRect().center()).toPoint());

    QQuickItem* unavailable = nullptr;
    ASSERT_TRUE(support::waitFor([&] {
        unavailable = support::itemNamed(view.contentItem(), QStringLiteral("deviceUnavailable"));
        // The item can exist before it is laid out, so the wait also needs it visible and with a
        // height.
        return unavailable && unavailable->isVisible() && unavailable->height() > 0;
    }));
    // The message ends with the null provider's own reason, "no devices", after the platform's
    // word for the failure.
    EXPECT_TRUE(
        support::textsOf(unavailable)
            .contains(QStringLiteral("Tarnvik can't list your microphones: unavailable: no devices")));
    view.grabWindow().save(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("canvas-microphones-unavailable.png")));
}

TEST_F(CanvasWindowTest, ADraftLeftByAnEarlierWindowIsOfferedOnceAndOnlyTheDeleteButtonDeletesIt)
{
    // Each answer to the restore question, and whether the draft's slides come back; Escape keeps
    // the draft like the first button does.
    const struct {
        const char* name;
        app::AlertAnswer answer;
        bool restored;
    } answers[] = {
        {"Use last draft", app::AlertAnswer::firstButton, true},
        {"No, delete and start fresh", app::AlertAnswer::secondButton, false},
        {"Escape", app::AlertAnswer::dismissed, true},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        openWindow();
        addText();
        addText();
        const QList<Slide> drafted = slideshow().slides();
        // Flushed before the window goes, so the draft on disk holds both texts when the next
        // window opens.
        flushDraft();
        controller.reset();
        support::ShellFixture::flushReleasedObjects();

        // The dialogs fake is shared by both windows: its records are cleared so that only the
        // second window's question counts, and one answer is scripted for it.
        dialogs->questions.clear();
        dialogs->secondRoles.clear();
        dialogs->answers = {answer.answer};
        openWindow();
        // Waits for both the question and an idle writer, so the answer's effect on the draft has
        // finished.
        ASSERT_TRUE(support::waitFor([&] {
            return !dialogs->questions.isEmpty()
                && controller->writer().activity() == recorder::SlideshowWriter::Activity::idle;
        }));
        EXPECT_EQ(dialogs->questions, QStringList({"Restore last draft?"}));
        // Only the delete button is marked destructive.
        EXPECT_EQ(dialogs->secondRoles, QList({app::SecondButtonRole::destructive}));
        if (answer.restored) {
            ASSERT_TRUE(support::waitFor([&] { return slideshow().slides() == drafted; }));
            EXPECT_TRUE(controller->writer().hasDraft());
        } else {
            ASSERT_TRUE(support::waitFor([&] { return !controller->writer().hasDraft(); }));
            EXPECT_FALSE(slideshow().isDirty());
        }
        controller.reset();
        support::ShellFixture::flushReleasedObjects();
        // Removing the draft folder lets the next answer's first window open without a draft and
        // without a question.
        QDir(folder.filePath(QStringLiteral("CanvasDraft"))).removeRecursively();
    }
}

// The question used to be asked from the constructor, before the window was on screen, where it could
// not be shown: that counted as "No, delete and start fresh" and the draft was deleted unasked.
TEST_F(CanvasWindowTest, TheDraftQuestionWaitsForTheWindowToBeOnScreen)
{
    openWindow();
    addText();
    flushDraft();
    controller.reset();
    support::ShellFixture::flushReleasedObjects();
    dialogs->answers = {app::AlertAnswer::firstButton};

    openWindow(false);
    QCoreApplication::processEvents();
    // Not shown yet: nothing is asked, and the draft is still kept on disk.
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_TRUE(controller->writer().hasDraft());

    controller->showWindow();
    // Shown twice, yet asked once.
    controller->showWindow();

    EXPECT_EQ(dialogs->questions, QStringList({"Restore last draft?"}));
    // A restored draft makes the slideshow dirty, and that takes effect after the answer.
    EXPECT_TRUE(support::waitFor([&] { return slideshow().isDirty(); }));
}

TEST_F(CanvasWindowTest, ACountdownCancelledBySecondPressMakesNoEngineAndRestoresTheItems)
{
    openWindow();
    slideshow().send(Slideshow::ToggleRecording {});
    scheduler.advance(1s);
    // During the countdown the toolbar is just the record control between two spaces.
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), QStringList({space, "record", space}));

    slideshow().send(Slideshow::ToggleRecording {});
    // 10 s is well past the countdown and the start delay, so an engine would have been made by
    // now if the second press had not cancelled the countdown.
    scheduler.advance(10s);

    EXPECT_EQ(controller->toolbar().itemIdentifiers(), nineItems);
    EXPECT_TRUE(engines.made.isEmpty());
    EXPECT_FALSE(uploadedFile());
}

// A stop inside the 0.25 s between the move into recording and the engine's start used to leave that
// start pending: the engine then started while editing (or during the next countdown), and the next
// recording replaced it without a stop, so it captured on with nobody to end it.
TEST_F(CanvasWindowTest, AStopBeforeTheEngineStartsCancelsTheStartAndNoEngineIsLeftRunning)
{
    openWindow();
    slideshow().send(Slideshow::ToggleRecording {});
    scheduler.advance(3s);
    ASSERT_TRUE(slideshow().isRecording());
    // 100 ms into recording is inside recordingStartDelay, so the stop comes before any engine is
    // made.
    scheduler.advance(100ms);
    slideshow().send(Slideshow::ToggleRecording {});
    scheduler.advance(50ms);
    // The press 50 ms after the stop begins a new recording; its countdown and start delay fit
    // into the 5 s that follow, so the one engine made belongs to it.
    slideshow().send(Slideshow::ToggleRecording {});
    scheduler.advance(5s);

    ASSERT_EQ(engines.made.size(), 1);
    EXPECT_EQ(engines.made[0]->starts, 1);
    EXPECT_EQ(engines.made[0]->stops, 0);
    EXPECT_TRUE(slideshow().isRecording());
}

TEST_F(CanvasWindowTest, ARecordingCoversTheCanvasAndItsMovieGoesToTheUploadWhileTheWindowStays)
{
    openWindow();
    controller->window().setPosition(100, 200);
    // In window coordinates: with the window at (100, 200), the canvas at (198, 80) becomes the
    // capture region (298, 280) checked below, and the size stays 800 by 450.
    slideshow().setCanvasRect(QRectF(198, 80, 800, 450));
    recordUntilTheEngineStarts();

    ASSERT_EQ(engines.made.size(), 1);
    support::FakeCanvasEngine& engine = *engines.made[0];
    const app::ScreenRecorderConfiguration& configuration = engine.configuration;
    EXPECT_EQ(configuration.mode, app::ScreenRecorderConfiguration::Mode::canvas);
    EXPECT_EQ(configuration.captureRegion, QRectF(298, 280, 800, 450));
    EXPECT_EQ(configuration.size, QSizeF(800, 450));
    EXPECT_FALSE(configuration.showCursor);
    EXPECT_FALSE(configuration.showClicks);
    EXPECT_FALSE(configuration.captureSystemAudio);
    EXPECT_FALSE(configuration.microphone);
    EXPECT_TRUE(configuration.url().toLocalFile().startsWith(folder.path()));
    EXPECT_TRUE(configuration.url().toLocalFile().endsWith(".mp4"));
    EXPECT_EQ(engine.starts, 1);
    EXPECT_EQ(pinnedParts(), pinned);

    // The time the engine reports goes through unchanged as the slideshow's recording start.
    engine.reportStart(12.5);
    EXPECT_EQ(slideshow().recordingStartTime(), 12.5);

    slideshow().send(Slideshow::ToggleRecording {});
    // The stop reaches the engine as soon as the slideshow is toggled, and the window stops being
    // pinned right away.
    EXPECT_EQ(engine.stops, 1);
    EXPECT_EQ(pinnedParts(), QStringList());
    EXPECT_EQ(controller->window().minimumSize(), QSize(800, 600));
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), nineItems);
    // The engine is kept until it reports its finish, because the movie is still being written.
    EXPECT_TRUE(controller->hasRecordingEngine());

    engine.reportFinish();

    // The finished movie goes to the upload, and the window stays open.
    EXPECT_EQ(uploadedFile(), configuration.url());
    EXPECT_FALSE(controller->hasRecordingEngine());
    EXPECT_EQ(closes, 0);
}

// The engine's failure used to be only logged: the window stayed in the recording state at 00:00 and
// the user never learned why nothing was recorded.
TEST_F(CanvasWindowTest, AnEngineThatFailsReturnsToEditingAndTellsTheUser)
{
    openWindow();
    recordUntilTheEngineStarts();
    ASSERT_EQ(engines.made.size(), 1);

    // The failure comes from the engine after its start, while the slideshow is recording.
    engines.made[0]->reportFailure(QStringLiteral("the display went away"));

    EXPECT_TRUE(slideshow().isEditing());
    EXPECT_EQ(pinnedParts(), QStringList());
    EXPECT_FALSE(controller->hasRecordingEngine());
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].contains("the display went away")) << dialogs->messages[0].toStdString();
    EXPECT_FALSE(uploadedFile());
}

// Closing during a recording used to stop it without a word.
TEST_F(CanvasWindowTest, ClosingDuringARecordingAsksFirstAndCancelKeepsItRunning)
{
    // Both the second button and Escape must keep the recording running.
    for (const app::AlertAnswer answer : {app::AlertAnswer::secondButton, app::AlertAnswer::dismissed}) {
        SCOPED_TRACE(answer == app::AlertAnswer::dismissed ? "Escape" : "Cancel");
        openWindow();
        recordUntilTheEngineStarts();
        support::FakeCanvasEngine& engine = *engines.made.last();
        dialogs->questions.clear();
        dialogs->answers = {answer};

        controller->close();
        // Lets the question be asked and answered before the checks.
        QCoreApplication::processEvents();

        EXPECT_EQ(dialogs->questions, QStringList({"Stop the recording and close the window?"}));
        EXPECT_EQ(engine.stops, 0);
        EXPECT_TRUE(slideshow().isRecording());
        EXPECT_EQ(pinnedParts(), pinned);
        EXPECT_EQ(closes, 0);
        EXPECT_TRUE(controller->window().isVisible());
        controller.reset();
        support::ShellFixture::flushReleasedObjects();
    }
}

TEST_F(CanvasWindowTest, ClosingDuringARecordingConfirmedStopsItAndClosesOnceTheMovieWentToTheUpload)
{
    openWindow();
    addText();
    recordUntilTheEngineStarts();
    support::FakeCanvasEngine& engine = *engines.made[0];
    dialogs->answers = {app::AlertAnswer::firstButton};

    controller->close();
    QCoreApplication::processEvents();

    // The confirmed close stops the engine and goes back to editing, but the window waits for the
    // movie before it closes.
    EXPECT_EQ(engine.stops, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(slideshow().isEditing());

    engine.reportFinish();

    EXPECT_EQ(uploadedFile(), engine.configuration.url());
    EXPECT_TRUE(support::waitFor([&] { return closes == 1; }));
    // One question: the work the slides held was in it.
    EXPECT_EQ(dialogs->questions, QStringList({"Stop the recording and close the window?"}));
    // Once the window has closed after the recording, the draft is gone too.
    EXPECT_TRUE(support::waitFor([&] { return !controller->writer().hasDraft(); }));
}

// The next recording's engine used to replace the last one's reports: a movie still being finished
// when the next recording started never reached the upload.
TEST_F(CanvasWindowTest, EveryFinishedMovieGoesToTheUploadAlsoOneFinishedAfterTheNextRecordingStarted)
{
    openWindow();
    QList<QUrl> uploaded;
    // Collects every upload at the moment it is sent, since uploadedFile sees only the last action
    // sent.
    QObject::connect(&proxy, &app::AppProxy::requested, [&] {
        if (const std::optional<QUrl> file = uploadedFile())
            uploaded.append(*file);
    });
    recordUntilTheEngineStarts();
    // Stops the first recording and starts the second before the first engine has reported its
    // finish.
    slideshow().send(Slideshow::ToggleRecording {});
    recordUntilTheEngineStarts();
    ASSERT_EQ(engines.made.size(), 2);
    support::FakeCanvasEngine& first = *engines.made[0];
    support::FakeCanvasEngine& second = *engines.made[1];
    EXPECT_EQ(first.stops, 1);

    first.reportFinish();
    EXPECT_EQ(uploaded, QList({first.configuration.url()}));
    // The second engine is still held after the first one finished.
    EXPECT_TRUE(controller->hasRecordingEngine());
    second.reportStart(4);
    // The second engine's start time reaches the slideshow, so the first engine's reports no
    // longer stand in for the second's.
    EXPECT_EQ(slideshow().recordingStartTime(), 4);

    slideshow().send(Slideshow::ToggleRecording {});
    second.reportFinish();
    EXPECT_EQ(uploaded, QList({first.configuration.url(), second.configuration.url()}));
    EXPECT_FALSE(controller->hasRecordingEngine());
}

TEST_F(CanvasWindowTest, TheEnginesEndsAreLoggedAsTheEndsOfItsCaptureSession)
{
    // Collects the log lines written while the test runs.
    support::ScopedLogCapture log;
    openWindow();
    recordUntilTheEngineStarts();
    slideshow().send(Slideshow::ToggleRecording {});
    engines.made[0]->reportFinish();
    recordUntilTheEngineStarts();
    engines.made[1]->reportFailure(QStringLiteral("the display went away"));

    // Each line starts with the controller's name in brackets.
    const QString file = QStringLiteral("[CanvasRecorderWindowController] ");
    EXPECT_TRUE(log.texts().contains(file + QStringLiteral("captureSessionDidFinish: ")
        + engines.made[0]->configuration.url().toString()));
    const QStringList failures = log.texts().filter(file + QStringLiteral("captureSessionDidFail: "));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains("the display went away")) << failures.first().toStdString();
}

TEST_F(CanvasWindowTest, ClosingDuringTheCountdownCancelsItAndMakesNoEngine)
{
    openWindow();
    slideshow().send(Slideshow::ToggleRecording {});
    scheduler.advance(1s);

    controller->close();
    // 10 s would be enough for a countdown that kept running to start an engine.
    scheduler.advance(10s);

    EXPECT_TRUE(support::waitFor([&] { return closes == 1; }));
    EXPECT_TRUE(engines.made.isEmpty());
}

TEST_F(CanvasWindowTest, TheNextCanvasWindowOpensWhereTheLastOneWasClosed)
{
    openWindow();
    const QRect frame(150, 120, 1000, 700);
    // The frame is saved under "Canvas" in the settings, which live in the test's folder.
    controller->window().setGeometry(frame);
    controller->close();
    ASSERT_TRUE(support::waitFor([&] { return closes == 1; }));
    controller.reset();

    openWindow();
    EXPECT_EQ(controller->window().geometry(), frame);
    EXPECT_EQ(app::WindowFrameAutosave::savedFrame(QStringLiteral("Canvas")), frame);
}

TEST_F(CanvasWindowTest, ClosingACleanWindowDeletesTheDraftWithoutAQuestion)
{
    openWindow();
    addText();
    flushDraft();
    // Deselecting and emptying the only slide leaves nothing dirty, though a draft has already
    // been written.
    controller->slideshow().sendToCurrentSlide(Slide::DeselectAll {});
    Slide slide = slideshow().currentSlide();
    slide.canvasObjects.clear();
    slideshow().setCurrentSlide(slide);
    ASSERT_FALSE(slideshow().isDirty());

    controller->close();

    EXPECT_TRUE(support::waitFor([&] { return closes == 1; }));
    EXPECT_TRUE(dialogs->questions.isEmpty());
    EXPECT_FALSE(controller->writer().hasDraft());
}

TEST_F(CanvasWindowTest, ClosingAWindowWithWorkAsksAndCancelLeavesWindowAndDraft)
{
    openWindow();
    addText();
    flushDraft();
    ASSERT_TRUE(controller->writer().hasDraft());

    // The second button is Cancel.
    dialogs->answers = {app::AlertAnswer::secondButton};
    controller->close();
    QCoreApplication::processEvents();

    EXPECT_EQ(dialogs->questions, QStringList({"Are you sure you want to close the window?"}));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(controller->writer().hasDraft());

    // The first button confirms, and the draft is deleted.
    dialogs->answers = {app::AlertAnswer::firstButton};
    controller->close();

    EXPECT_TRUE(support::waitFor([&] { return closes == 1; }));
    EXPECT_FALSE(controller->writer().hasDraft());
}

// The draft writer holds changes back for up to 3 s; nothing wrote them when the window went.
TEST_F(CanvasWindowTest, ClosingWritesTheChangesHeldBackBeforeItAsks)
{
    openWindow();
    addText();
    addText();
    addText();
    const QList<Slide> slides = slideshow().slides();
    // Cancel keeps the window open, so the draft on disk can be checked afterwards.
    dialogs->answers = {app::AlertAnswer::secondButton};

    controller->close();

    EXPECT_TRUE(support::waitFor([&] {
        // Reads the file itself, so the check is on what reached the disk and not on the writer's
        // memory.
        QFile draft(controller->writer().draftUrl().toLocalFile());
        return draft.open(QIODevice::ReadOnly)
            && recorder::SlideshowWriter::decode(draft.readAll()) == slides;
    }));
    EXPECT_EQ(dialogs->questions, QStringList({"Are you sure you want to close the window?"}));
}

TEST_F(CanvasWindowTest, ADraftThatCannotBeSavedIsToldOnceUntilASaveWorksAgain)
{
    const QString draftFolder = folder.filePath(QStringLiteral("CanvasDraft"));
    // A file where the draft folder should be: nothing can be saved.
    const auto blockDraftFolder = [&] {
        QDir(draftFolder).removeRecursively();
        QFile blocker(draftFolder);
        return blocker.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(blockDraftFolder());
    openWindow();
    QSignalSpy failures(&controller->writer(), &recorder::SlideshowWriter::saveFailed);
    QSignalSpy saves(&controller->writer(), &recorder::SlideshowWriter::saved);

    addText();
    // Waits up to 5 s for the writer's saveFailed signal, spinning the event loop meanwhile.
    ASSERT_TRUE(failures.wait(5000));
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.first().startsWith("Your slides could not be saved: "))
        << dialogs->messages.first().toStdString();
    // Moving 3 s on, past the writer's hold-back, lets the next edit be saved on its own attempt.
    scheduler.advance(3s);
    addText();
    ASSERT_TRUE(failures.wait(5000));
    // The second failure in a row tells the user nothing new.
    EXPECT_EQ(dialogs->messages.size(), 1);

    ASSERT_TRUE(QFile::remove(draftFolder));
    scheduler.advance(3s);
    addText();
    // A save that works ends the run of failures, so the next failure is told again.
    ASSERT_TRUE(saves.wait(5000));
    ASSERT_TRUE(blockDraftFolder());
    scheduler.advance(3s);
    addText();
    ASSERT_TRUE(failures.wait(5000));
    EXPECT_EQ(dialogs->messages.size(), 2);
}

// A click on an object in the countdown's last second used to bring back all nine editing items for
// the whole recording, where Text, Emoji, Image and Background then edited the slide being recorded.
TEST_F(CanvasWindowTest, WhileRecordingTheToolbarIsTheRecordControlAloneWhateverWasClicked)
{
    openWindow();
    QQuickView& view = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    addText();
    slideshow().send(Slideshow::ToggleRecording {});
    // Two of the countdown's three seconds: the click comes in its last second.
    scheduler.advance(2s);
    QQuickItem* object = nullptr;
    ASSERT_TRUE(support::waitFor([&] {
        object = support::itemNamed(view.contentItem(),
            QStringLiteral("canvasObject:") + slideshow().currentSlide().canvasObjects.first().id);
        return object && object->width() > 0;
    }));
    QTest::mouseClick(&view, Qt::LeftButton, {},
        object->mapToScene(QPointF(object->width() / 2, object->height() / 2)).toPoint());
    ASSERT_TRUE(slideshow().hasSelection());
    const QStringList recordingSet {space, "record", space};
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), recordingSet);

    // The countdown ends: the recording clears the selection the click made.
    scheduler.advance(1s);
    ASSERT_TRUE(slideshow().isRecording());
    EXPECT_FALSE(slideshow().hasSelection());
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), recordingSet);
    EXPECT_EQ(controller->presenter().centeredItemIdentifier(), "record");
    scheduler.advance(CanvasRecorderWindowController::recordingStartDelay);
    // Waits until a frame has been rendered, so the saved screenshot shows the toolbar as it now
    // is.
    ASSERT_TRUE(support::waitForFrame(view));
    view.grabWindow().save(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("canvas-toolbar-recording-after-late-click.png")));
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), recordingSet);

    slideshow().send(Slideshow::ToggleRecording {});
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), nineItems);
}

TEST_F(CanvasWindowTest, ThreeImagesChosenInTheDialogAreInsertedInTheirOrder)
{
    openWindow();
    QList<QUrl> files;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        // Named after the colour's hex without the '#', so each image has a file of its own.
        const QString path = folder.filePath(colour.name().mid(1) + QStringLiteral(".png"));
        ASSERT_TRUE(image.save(path));
        files.append(QUrl::fromLocalFile(path));
    }
    dialogs->chosenImages = files;

    controller->performToolbarItem(QStringLiteral("select-image"));

    ASSERT_TRUE(support::waitFor(
        [&] { return slideshow().currentSlide().canvasObjects.size() == 3 && !slideshow().isWorking(); }));
    QList<QColor> inserted;
    for (const recorder::CanvasObject& object : slideshow().currentSlide().canvasObjects) {
        ASSERT_TRUE(object.isImage());
        inserted.append(
            QImage(folder.filePath(QStringLiteral("CanvasDraft/") + *object.assetPath)).pixelColor(0, 0));
    }
    EXPECT_EQ(inserted, QList<QColor>({Qt::red, Qt::green, Qt::blue}));
}

TEST_F(CanvasWindowTest, ACancelledImageDialogInsertsNothing)
{
    openWindow();

    controller->performToolbarItem(QStringLiteral("select-image"));
    QCoreApplication::processEvents();

    // No images are scripted, so the one dialog opened counts as cancelled.
    EXPECT_EQ(dialogs->imageDialogs, 1);
    EXPECT_TRUE(slideshow().currentSlide().canvasObjects.isEmpty());
}

TEST_F(CanvasWindowTest, TheBackgroundPickerOpensFreshAndAppliesToTheCurrentOrEverySlide)
{
    openWindow();
    slideshow().addSlide();
    controller->performToolbarItem(QStringLiteral("select-background"));
    app::CanvasBackgroundPicker* picker = controller->canvasModel().backgroundPicker();
    ASSERT_TRUE(picker);
    // A background neither slide has yet (new slides get random ones).
    const QList<recorder::SlideBackground>& all = recorder::SlideBackground::all();
    int index = 0;
    // Looks for the first background that neither slide has, so a choice is sure to change
    // something; the loop relies on one existing.
    while (all.at(index) == slideshow().slides().at(0).background()
        || all.at(index) == slideshow().slides().at(1).background())
        ++index;
    const recorder::SlideBackground& chosen = all.at(index);

    // After addSlide the second slide is the current one, so only it changes until "apply to all"
    // is switched on.
    picker->choose(index);
    EXPECT_EQ(slideshow().currentSlide().background(), chosen);
    EXPECT_NE(slideshow().slides().at(0).background(), chosen);
    picker->setApplyToAllSlides(true);
    EXPECT_EQ(slideshow().slides().at(0).background(), chosen);

    picker->done();
    EXPECT_FALSE(controller->canvasModel().backgroundPicker());
    controller->performToolbarItem(QStringLiteral("select-background"));
    ASSERT_TRUE(controller->canvasModel().backgroundPicker());
    // The picker reopened after done() has no selection and "apply to all" off.
    EXPECT_EQ(controller->canvasModel().backgroundPicker()->selectedIndex(), -1);
    EXPECT_FALSE(controller->canvasModel().backgroundPicker()->applyToAllSlides());
}

// Each gradient swatch was drawn from its first and last colour only, and the toggle had the style's
// own colour.
TEST_F(CanvasWindowTest, TheBackgroundPickersSwatchesShowEveryStopAndTheToggleIsTintedWhenOn)
{
    openWindow();
    QQuickView& view = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    controller->performToolbarItem(QStringLiteral("select-background"));
    QQuickItem* swatch = nullptr;
    QQuickItem* toggle = nullptr;
    ASSERT_TRUE(support::waitFor([&] {
        swatch = support::itemNamed(view.contentItem(), QStringLiteral("swatch-0"));
        toggle = support::itemNamed(view.contentItem(), QStringLiteral("applyToAllSlides"));
        return swatch && toggle && swatch->width() > 0 && swatch->isVisible();
    }));
    const QList<QColor> stops = recorder::backgroundColors(recorder::SlideBackground::all().at(0));
    ASSERT_EQ(stops.size(), 3);
    QTest::mouseClick(&view, Qt::LeftButton, {},
        toggle->mapToScene(QPointF(toggle->height() / 2, toggle->height() / 2)).toPoint());
    ASSERT_TRUE(support::waitFor([&] { return toggle->property("checked").toBool(); }));

    // The largest difference over the three colour channels.
    const auto distance = [](QColor a, QColor b) {
        return std::max(
            {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    };
    // The switch slides over; once it is over, its track shows the canvas's tint.
    QImage shown;
    const auto tintedPixels = [&] {
        // Clipped to the image so pixelColor never reads outside it.
        const QRect toggleRect = toggle->mapRectToScene(toggle->boundingRect()).toRect() & shown.rect();
        int tinted = 0;
        for (int y = toggleRect.top(); y <= toggleRect.bottom(); ++y) {
            for (int x = toggleRect.left(); x <= toggleRect.right(); ++x)
                tinted += distance(shown.pixelColor(x, y), uicore::Colors::canvasTint()) <= 16 ? 1 : 0;
        }
        return tinted;
    };
    EXPECT_TRUE(support::waitFor([&] {
        shown = view.grabWindow();
        return tintedPixels() > 100;
    })) << "the toggle shows the canvas's tint";
    shown.save(QDir(QCoreApplication::applicationDirPath())
                   .filePath(QStringLiteral("canvas-background-picker.png")));

    // The left edge of the first swatch, clear of its rounded corners: first stop, middle stop, last.
    const QPointF edge = swatch->mapToScene(QPointF(4, 0));
    for (const auto& [fraction, colour] : {std::pair {0.06, stops[0]}, {0.5, stops[1]}, {0.94, stops[2]}}) {
        const QPoint at(qRound(edge.x()), qRound(edge.y() + fraction * swatch->height()));
        EXPECT_LE(distance(shown.pixelColor(at), colour), 24)
            << fraction << ": " << shown.pixelColor(at).name().toStdString() << " for "
            << colour.name().toStdString();
    }
}

TEST_F(CanvasWindowTest, ToolbarItemsEditTheCurrentSlideAndTheLayoutFollowsTheSelection)
{
    openWindow();
    controller->performToolbarItem(QStringLiteral("add-text"));
    controller->performToolbarItem(QStringLiteral("add-emoji"));
    // An unknown item does nothing: the count of two below shows it added nothing.
    controller->performToolbarItem(QStringLiteral("no-such-item"));
    ASSERT_EQ(slideshow().currentSlide().canvasObjects.size(), 2);

    Slide slide = slideshow().currentSlide();
    // Selecting an object replaces the editing items with the object tools and delete.
    slide.selectObject(slide.canvasObjects.constFirst(), Slide::SelectionChange::replace);
    slideshow().setCurrentSlide(slide);
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), QStringList({space, "object-tools", space, "delete"}));

    // Delete removes the selected text, leaving the emoji, and the editing items come back.
    controller->performToolbarItem(QStringLiteral("delete"));

    ASSERT_EQ(slideshow().currentSlide().canvasObjects.size(), 1);
    EXPECT_TRUE(slideshow().currentSlide().canvasObjects.constFirst().isEmoji());
    EXPECT_EQ(controller->toolbar().itemIdentifiers(), nineItems);
}

// The order changes while the pointer passes over the thumbnails, before the button is let go.
TEST_F(CanvasWindowTest, DraggingAThumbnailWithThePointerOntoTheLowerHalfOfAnotherMovesItThere)
{
    openWindow();
    QQuickView& view = controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    slideshow().addSlide();
    slideshow().addSlide();
    for (int index = 0; index < 3; ++index) {
        slideshow().goToSlide(index, Slideshow::Animation::immediate);
        // The slides are given A, B and C, so their order reads as a string.
        slideshow().sendToCurrentSlide(Slide::InsertText {QString(QChar(u'A' + index))});
    }
    const auto letters = [&] {
        QString letters;
        for (const Slide& slide : slideshow().slides())
            letters += slide.canvasObjects.constFirst().content;
        return letters;
    };
    const auto rowCentre = [&](int index) -> std::optional<QPoint> {
        // The row items are found through the sidebar list's itemAtIndex; it gives nothing until
        // the row is created, hence the optional.
        auto* list = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("slideSidebar"));
        QQuickItem* row = nullptr;
        if (list)
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
        if (!row)
            return std::nullopt;
        return row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    };
    ASSERT_TRUE(support::waitFor([&] { return rowCentre(2).has_value(); }));
    const QPoint start = *rowCentre(0);
    // 30 pixels below the centre of the third row, on its lower half.
    const QPoint end = *rowCentre(2) + QPoint(0, 30);

    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    // Small steps move the pointer over each row in between, so the order can change while the
    // button is still held.
    constexpr int steps = 24;
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(&view, start + (end - start) * step / steps);
    EXPECT_TRUE(support::waitFor([&] { return letters() == "BCA"; })) << letters().toStdString();
    QTest::mouseRelease(&view, Qt::LeftButton, {}, end);

    EXPECT_EQ(letters(), "BCA");
}

TEST_F(CanvasWindowTest, ToldToFinishItsRecordingItStopsTheEngineAndSaysSoOnceTheMovieWentOn)
{
    openWindow();
    EXPECT_FALSE(controller->isRecording());
    int finished = 0;
    // While editing there is nothing to finish, and the callback is called without waiting.
    controller->finishRecording([&] { ++finished; });
    EXPECT_TRUE(support::waitFor([&] { return finished == 1; })) << "nothing to wait for while editing";

    recordUntilTheEngineStarts();
    support::FakeCanvasEngine& engine = *engines.made[0];
    EXPECT_TRUE(controller->isRecording());
    std::optional<QUrl> uploadedWhenFinished;
    controller->finishRecording([&] {
        ++finished;
        uploadedWhenFinished = uploadedFile();
    });

    EXPECT_EQ(engine.stops, 1);
    EXPECT_TRUE(slideshow().isEditing());
    // Still one: the callback waits until the engine reports that the movie is finished.
    EXPECT_EQ(finished, 1) << "the movie is still being written";
    engine.reportFinish();
    EXPECT_TRUE(support::waitFor([&] { return finished == 2; }));
    EXPECT_EQ(uploadedWhenFinished, engine.configuration.url()) << "handed on first";
    EXPECT_EQ(closes, 0) << "the window stays";
}

// The program's end waits for the window to finish: the draft is one of its files, and the edits the
// draft writer still held back are on disk once the window says it has finished.
TEST_F(CanvasWindowTest, ToldToFinishItWritesTheEditsTheDraftStillHeldBackFirst)
{
    openWindow();
    addText();
    addText();
    std::optional<QList<Slide>> onDiskWhenFinished;
    controller->finishRecording([&] {
        // Reads the draft file directly; a missing file gives an empty list, which fails the
        // comparison.
        QFile draft(QDir(folder.path()).filePath(QStringLiteral("CanvasDraft/slides.json")));
        onDiskWhenFinished = draft.open(QIODevice::ReadOnly)
            ? recorder::SlideshowWriter::decode(draft.readAll())
            : QList<Slide>();
    });

    ASSERT_TRUE(support::waitFor([&] { return onDiskWhenFinished.has_value(); }));
    EXPECT_EQ(*onDiskWhenFinished, slideshow().slides());
    // Finishing leaves the slides as they were.
    EXPECT_EQ(slideshow().currentSlide().canvasObjects.size(), 2);
}
