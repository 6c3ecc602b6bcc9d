/*
 * Tests for the screen recorder controller, which owns the recorder model and the windows around
 * it: the configuration panel, the region picker, the camera bubble and the recording controls.
 * The fixture clears user defaults and hands the controller a services bundle of fakes. The
 * question callback records each message and replies with the fixture's answer, and the
 * sound-server probe replies from a queue. make() builds a controller, installs a close handler
 * that records what was last sent and whether the bubble was visible, and waits for the first
 * window controller. The tests check which window controllers exist, window geometry and opacity,
 * the action handed on at close, and the order in which objects are destroyed.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorderController.h"

#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/AppServices/SettingsManager.h"
#include "Tarnvik/AppServices/UserDefaults.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Devices/FakeCameraPreview.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/FakeWindowSystem.h"
#include "tests/support/ScreenRecorder/RecorderEnvironment.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/FakeMediaAccess.h"
#include "tests/support/Shell/SentActions.h"

#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using app::ScreenRecorderController;
using Kind = app::ScreenRecorderState::Kind;
using Mode = app::ScreenRecorderConfiguration::Mode;
using tarnvik::testing::RecorderEnvironment;

namespace {

// The controller on the offscreen platform's screen (800 × 800), with fakes for the window system,
// the camera, media access and the questions it asks, and the synthetic display as what is recorded.
class ScreenRecorderControllerTest : public ::testing::Test {
protected:
    // Tests set the selection key to "region" and the controller stores the last region, so
    // defaults are cleared to stop one test affecting the next.
    ScreenRecorderControllerTest() { app::standardUserDefaults()->clear(); }

    app::ScreenRecorderServices services()
    {
        // The lambdas capture this, so the services must not outlive the fixture.
        return {[this] { return recorder.environment(); }, windowSystem,
            [] {
                // Each call makes a new preview that lists only the environment's camera.
                return std::make_unique<tarnvik::testing::FakeCameraPreview>(
                    QStringList {RecorderEnvironment::camera.id});
            },
            mediaAccess, scheduler,
            [this](QWindow&, QString message, QString, QString, QString) -> QCoro::Task<bool> {
                // Records the question and replies with whatever answer holds when it is asked, so
                // a test can change the reply between prompts.
                questions.append(message);
                co_return answer;
            },
            [this]() -> QCoro::Task<bool> {
                // Takes the next queued reply; an empty queue means a sound server answers.
                const bool answers = soundServerAnswers.isEmpty() ? true : soundServerAnswers.takeFirst();
                co_return answers;
            }};
    }

    // Makes a controller and waits for its first layout.
    std::shared_ptr<ScreenRecorderController> make(Mode mode)
    {
        auto controller = std::make_shared<ScreenRecorderController>(nullptr, proxy, mode, services());
        // Captures a raw pointer, not the shared_ptr, so the handler held by the controller does
        // not keep the controller alive.
        controller->setCloseHandler([this, controller = controller.get()] {
            // sent.last() is the last action sent through the proxy before the controller ended
            // itself, or empty if none was sent.
            closes.append({sent.last(), controller->cameraWindowController().window().isVisible()});
        });
        const bool laidOut = QTest::qWaitFor(
            [&] {
                // A GIF has no configuration panel, so its controls show that the first layout is
                // done.
                return mode == Mode::gif ? controller->controlsWindowController() != nullptr
                                         : controller->configurationWindowController() != nullptr;
            },
            5000);
        EXPECT_TRUE(laidOut);
        // Lets events posted during the layout run before the test looks at the windows.
        QCoreApplication::processEvents();
        return controller;
    }

    static QRect frame(const QWindow& window) { return window.geometry(); }
    // Centred to the pixel (an odd size cannot be centred exactly).
    static bool isCentredOn(const QWindow& window, const QRectF& area)
    {
        // For example, a window 301 wide centred on an 800-wide area has its centre 0.5 off, which
        // still passes.
        const QPointF offset = QRectF(window.geometry()).center() - area.center();
        return std::abs(offset.x()) <= 0.5 && std::abs(offset.y()) <= 0.5;
    }

    RecorderEnvironment recorder;
    std::shared_ptr<tarnvik::testing::FakeWindowSystem> windowSystem =
        std::make_shared<tarnvik::testing::FakeWindowSystem>();
    tarnvik::testing::FakeMediaAccess mediaAccess;
    tarnvik::testing::ManualScheduler scheduler;
    app::AppProxy proxy;
    tarnvik::testing::SentActions sent {proxy};
    QStringList questions;
    // False means the user cancels each question.
    bool answer = false;
    QList<bool> soundServerAnswers;
    // The last command sent and whether the bubble was on screen when the controller ended itself.
    QList<std::pair<std::optional<app::AppAction>, bool>> closes;
    // Collects log text so a test can count specific messages.
    tarnvik::testing::ScopedLogCapture log;
};

} // namespace

TEST_F(ScreenRecorderControllerTest, AFullScreenMovieShowsThePanelCentredOnItsScreenAndTheBubbleInItsCorner)
{
    const auto controller = make(Mode::video);
    QWindow& panel = controller->configurationWindowController()->window();
    QWindow& bubble = controller->cameraWindowController().window();

    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(isCentredOn(panel, {0, 0, 800, 800}));
    EXPECT_EQ(controller->regionPickerWindow(), nullptr);
    EXPECT_EQ(controller->controlsWindowController(), nullptr);
    EXPECT_TRUE(bubble.isVisible());
    // Bottom-left corner with an 8-point margin: y = 800 − 8 − 200 = 592.
    EXPECT_EQ(frame(bubble), QRect(8, 592, 200, 200));
    EXPECT_TRUE(windowSystem->isOnAllDesktops(panel));
    EXPECT_TRUE(windowSystem->isOnAllDesktops(bubble));
    EXPECT_TRUE(controller->screenRecorder().deviceManager()->microphone().isEnabled());
}

TEST_F(ScreenRecorderControllerTest, ARegionMovieShowsThePickerAndTheBubbleAndThePanelInTheRegion)
{
    app::standardUserDefaults()->setValue(app::SettingsManager::selectionKey, "region");
    const auto controller = make(Mode::video);
    ASSERT_NE(controller->regionPickerWindow(), nullptr);
    EXPECT_TRUE(controller->regionPickerWindow()->isVisible());
    EXPECT_EQ(controller->screenRecorder().screenRegionRect(), QRectF(0, 100, 800, 600));
    // The bubble sits in the region's corner instead: y = 700 − 8 − 200 = 492.
    EXPECT_EQ(frame(controller->cameraWindowController().window()), QRect(8, 492, 200, 200));
    EXPECT_TRUE(isCentredOn(controller->configurationWindowController()->window(), {0, 100, 800, 600}));
    EXPECT_EQ(controller->controlsWindowController(), nullptr) << "nothing to stop before the movie starts";
}

TEST_F(ScreenRecorderControllerTest, AGifHasNoPanelNoCameraNoMicrophoneAndItsControlsBelowTheRegion)
{
    const auto controller = make(Mode::gif);
    EXPECT_EQ(controller->configurationWindowController(), nullptr);
    EXPECT_FALSE(controller->screenRecorder().deviceManager()->camera().isOn);
    EXPECT_FALSE(controller->screenRecorder().deviceManager()->microphone().isOn);
    EXPECT_FALSE(controller->cameraWindowController().window().isVisible());
    QWindow& controls = controller->controlsWindowController()->window();
    EXPECT_TRUE(controls.isVisible());
    // Eight below the region's bottom edge at 700, centred on the region.
    EXPECT_EQ(frame(controls).top(), 708);
    EXPECT_NEAR(QRectF(frame(controls)).center().x(), 400, 0.5);
}

TEST_F(ScreenRecorderControllerTest,
    RecordingBringsTheControlsAndAFinishedFileGoesToUploadBeforeTheControllerEnds)
{
    const auto controller = make(Mode::video);
    app::ScreenRecorder& model = controller->screenRecorder();
    model.startRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->controlsWindowController() != nullptr; }, 5000));
    EXPECT_EQ(controller->configurationWindowController(), nullptr);
    QWindow& controls = controller->controlsWindowController()->window();
    // QRect::bottom is top + height − 1, so 799 is the screen's last row.
    EXPECT_EQ(frame(controls).bottom(), 799) << "at the bottom of the screen";
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.engine()->recordingStartTime().has_value(); }, 10000));
    const auto screen = recorder.captureDevices->lastScreen();
    // Three frames past the count at start, so the file has content to finalise.
    const int frames = screen->producedFrameCount() + 3;
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->producedFrameCount() >= frames; }, 10000));

    model.stopRecording();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !closes.isEmpty(); }, 10000));
    ASSERT_TRUE(closes.first().first);
    const app::AppAction& action = *closes.first().first;
    ASSERT_EQ(action.kind(), app::AppAction::Kind::session);
    EXPECT_EQ(action.sessionAction().kind(), app::SessionAction::Kind::uploadRecording);
    EXPECT_EQ(action.sessionAction().url(), model.state().url);
    EXPECT_TRUE(QFile::exists(model.state().url.toLocalFile()));
    // The bubble is hidden before the close handler runs.
    EXPECT_FALSE(closes.first().second) << "the windows go before the controller ends";
    EXPECT_FALSE(controls.isVisible());
}

TEST_F(ScreenRecorderControllerTest, ACanceledRecordingEndsTheControllerWithoutUploadAndLeavesNoFile)
{
    const auto controller = make(Mode::video);
    app::ScreenRecorder& model = controller->screenRecorder();
    model.startRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.engine()->recordingStartTime().has_value(); }, 10000));

    model.cancelRecording();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !closes.isEmpty(); }, 5000));
    EXPECT_FALSE(closes.first().first) << "nothing to upload";
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isIdle(); }, 10000));
    // Cancelling deletes the partial file, so no recording remains.
    EXPECT_EQ(recorder.recordings(), QStringList());
}

TEST_F(ScreenRecorderControllerTest, ClosingThePanelEndsTheControllerOnlyWhileNothingIsRecorded)
{
    const auto recording = make(Mode::video);
    // Only the state is set, so nothing really records; closing is refused on state alone.
    recording->screenRecorder().setState(Kind::recording);
    recording->configurationWindowController()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closes.isEmpty());

    const auto idle = make(Mode::video);
    idle->configurationWindowController()->close();
    // Closing while idle ends the controller at once, without waiting for events.
    EXPECT_EQ(closes.size(), 1);
    EXPECT_FALSE(idle->cameraWindowController().window().isVisible());
}

TEST_F(ScreenRecorderControllerTest, AFailedRecordingBringsThePanelBackWithTheReasonAndKeepsTheController)
{
    app::standardUserDefaults()->setValue(app::SettingsManager::selectionKey, "region");
    // No displays, so starting fails.
    recorder.captureDevices->setDisplays({});
    const auto controller = make(Mode::video);
    controller->screenRecorder().startRecording();

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller->screenRecorder().isIdle() && controller->configurationWindowController(); },
        10000));
    QQuickWindow& panel = controller->configurationWindowController()->window();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tarnvik::testing::isShown(panel, "failureMessage"); }, 5000));
    // No controls with both Stop and Cancel disabled while nothing is recorded.
    EXPECT_EQ(controller->controlsWindowController(), nullptr);
    // The picker is editable again so the region can be changed before another try.
    EXPECT_TRUE(controller->regionPickerWindow()->isEditable());
    EXPECT_TRUE(closes.isEmpty());
}

TEST_F(ScreenRecorderControllerTest, AFailedGifOffersItsRecordButtonAgain)
{
    recorder.captureDevices->setDisplays({});
    const auto controller = make(Mode::gif);
    controller->screenRecorder().startRecording();

    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->screenRecorder().isIdle(); }, 10000));
    QCoreApplication::processEvents();
    QQuickWindow& controls = controller->controlsWindowController()->window();
    EXPECT_TRUE(controls.isVisible());
    // A GIF has no panel, so the failure message and the record button appear in its controls.
    EXPECT_TRUE(tarnvik::testing::isShown(controls, "gifRecordButton"));
    EXPECT_TRUE(tarnvik::testing::isShown(controls, "failureMessage"));
}

TEST_F(ScreenRecorderControllerTest, TheNextPickerOpensOnTheRegionChosenLast)
{
    app::standardUserDefaults()->setValue(app::SettingsManager::selectionKey, "region");
    {
        const auto first = make(Mode::video);
        first->regionPickerWindow()->setRegion({100, 150, 300, 200});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return proxy.lastRegionRect() == QRectF(100, 150, 300, 200); }, 5000));
    }
    const auto second = make(Mode::gif);
    EXPECT_EQ(second->screenRecorder().regionRect(), QRectF(100, 150, 300, 200));
    // 150 + 200 + 8: eight below the stored region's bottom.
    EXPECT_EQ(frame(second->controlsWindowController()->window()).top(), 358);
}

TEST_F(
    ScreenRecorderControllerTest, TheBubbleKeepsItsCornerAsTheRegionChangesAndDimsWithThePanelWhileItIsDrawn)
{
    app::standardUserDefaults()->setValue(app::SettingsManager::selectionKey, "region");
    const auto controller = make(Mode::video);
    app::ScreenRecorder& model = controller->screenRecorder();
    QWindow& bubble = controller->cameraWindowController().window();
    QWindow& panel = controller->configurationWindowController()->window();
    // The region spans x 0–800, y 100–700, so the bubble's right edge at 780 is 20 in from the max
    // edge and its top at 120 is 20 below the min edge.
    bubble.setGeometry(580, 120, 200, 200); // 20 in from the region's right edge, 20 below its top

    model.setIsDrawingRegion(true);
    // While the region is being drawn, the panel and the bubble fade to 0.1 so they do not hide
    // it.
    EXPECT_EQ(bubble.opacity(), 0.1);
    EXPECT_EQ(panel.opacity(), 0.1);
    EXPECT_EQ(controller->cameraOffset(),
        (app::RegionCameraOffset {
            20, app::RegionCameraOffset::Edge::max, 20, app::RegionCameraOffset::Edge::min}));
    controller->regionPickerWindow()->setRegion({100, 200, 500, 400});
    // The offset is kept: x = 600 − 20 − 200 = 380, y = 200 + 20 = 220.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame(bubble) == QRect(380, 220, 200, 200); }, 5000));
    model.setIsDrawingRegion(false);
    EXPECT_EQ(bubble.opacity(), 1.0);
    EXPECT_EQ(panel.opacity(), 1.0);

    // Dragging the bubble dims only the panel.
    controller->cameraWindowController().setDragging(true);
    EXPECT_EQ(panel.opacity(), 0.1);
    controller->cameraWindowController().setDragging(false);
    EXPECT_EQ(panel.opacity(), 1.0);
}

TEST_F(ScreenRecorderControllerTest, SystemAudioAsksOnlyWhenNoSoundServerCanHostItsDevice)
{
    const auto controller = make(Mode::video);
    app::ScreenRecorder& model = controller->screenRecorder();

    // The queue is empty, so the probe says a server answers and nothing is asked.
    model.setIncludeSystemAudio(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(model.includeSystemAudio());

    // The probe says no server; the user cancels, so system audio turns off with no problem
    // message.
    soundServerAnswers = {false};
    answer = false; // Cancel
    model.setIncludeSystemAudio(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.includeSystemAudio(); }, 5000));
    EXPECT_EQ(questions, QStringList({"Sound server required"}));
    EXPECT_TRUE(model.systemAudioProblem().isEmpty());

    // After OK the probe runs again; the second false leaves system audio off with a stated
    // problem and one log line.
    soundServerAnswers = {false, false};
    answer = true; // OK: asked again, still none
    model.setIncludeSystemAudio(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.includeSystemAudio(); }, 5000));
    EXPECT_EQ(
        model.systemAudioProblem(), "System audio is off: no sound server (PulseAudio or PipeWire) answers.");
    EXPECT_EQ(log.texts().filter("system audio: no sound server can host the loopback device").size(), 1);
}

TEST_F(ScreenRecorderControllerTest, WhatTheMachineRefusesIsShownAndAKindWithoutDevicesHasNothingToRefuse)
{
    // Media access refuses all three kinds.
    mediaAccess.status = {false, false, false};
    recorder.microphones->pullOut(RecorderEnvironment::microphone.id);
    const auto controller = make(Mode::video);
    const recorder::DeviceManager& devices = *controller->screenRecorder().deviceManager();

    EXPECT_FALSE(devices.camera().isAuthorized);
    // With the microphone pulled out there is no device to refuse, so it counts as authorized.
    EXPECT_TRUE(devices.microphone().isAuthorized);
    EXPECT_FALSE(controller->screenRecorder().screenRecordingAuthorized());
    // The bubble stays hidden when the camera is not authorized.
    EXPECT_FALSE(controller->cameraWindowController().window().isVisible());
}

TEST_F(ScreenRecorderControllerTest, HidingTheWindowsTakesEveryOneOffTheScreen)
{
    app::standardUserDefaults()->setValue(app::SettingsManager::selectionKey, "region");
    const auto controller = make(Mode::video);
    controller->hideWindows();
    EXPECT_FALSE(controller->configurationWindowController()->window().isVisible());
    EXPECT_FALSE(controller->regionPickerWindow()->isVisible());
    EXPECT_FALSE(controller->cameraWindowController().window().isVisible());
}

namespace {

// Starts a movie and waits until its output has taken a few frames.
bool recordSomeFrames(app::ScreenRecorder& model, RecorderEnvironment& recorder)
{
    model.startRecording();
    // The engine may not exist yet, so it is checked before its start time.
    if (!QTest::qWaitFor([&] { return model.engine() && model.engine()->recordingStartTime(); }, 10000))
        return false;
    const auto screen = recorder.captureDevices->lastScreen();
    const int frames = screen->producedFrameCount() + 3;
    return QTest::qWaitFor([&] { return screen->producedFrameCount() >= frames; }, 10000);
}

bool isUploadOf(const std::optional<app::AppAction>& action, const QUrl& file)
{
    // An empty action is never an upload.
    return action && action->kind() == app::AppAction::Kind::session
        && action->sessionAction() == app::SessionAction::uploadRecording(file);
}

} // namespace

TEST_F(ScreenRecorderControllerTest, ClosingThePickerLeavesTheRecordingRunningAndClosingItsControlsStopsIt)
{
    app::standardUserDefaults()->setValue(app::SettingsManager::selectionKey, "region");
    const auto controller = make(Mode::video);
    app::ScreenRecorder& model = controller->screenRecorder();
    ASSERT_TRUE(recordSomeFrames(model, recorder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->controlsWindowController() != nullptr; }, 5000));
    QWindow& controls = controller->controlsWindowController()->window();

    // The picker only shows the region; closing it does not stop the recording.
    controller->regionPickerWindow()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.isRecording());
    EXPECT_TRUE(controls.isVisible()) << "the way to stop it stays";
    EXPECT_TRUE(closes.isEmpty());

    // Closing the controls stops the recording, which then finishes and is handed on for upload.
    controls.close();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !closes.isEmpty(); }, 10000)) << "the recording runs on unseen";
    ASSERT_EQ(model.state().kind, Kind::finished);
    EXPECT_TRUE(isUploadOf(closes.first().first, model.state().url));
    EXPECT_TRUE(QFile::exists(model.state().url.toLocalFile()));
}

TEST_F(ScreenRecorderControllerTest, ARecordingEndedByClosingItsControlsLetsEveryViewGoBeforeTheRecorder)
{
    app::standardUserDefaults()->setValue(app::SettingsManager::selectionKey, "region");
    auto controller = make(Mode::video);
    ASSERT_TRUE(recordSomeFrames(controller->screenRecorder(), recorder));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->controlsWindowController() != nullptr; }, 5000));
    // The views that show the recorder while it records: the controls, the picker and the bubble.
    const QList<QPointer<QQuickItem>> views {controller->controlsWindowController()->window().rootObject(),
        controller->regionPickerWindow()->rootObject(),
        controller->cameraWindowController().window().rootObject()};
    const auto viewsLeft = [&] {
        return int(
            std::count_if(views.begin(), views.end(), [](const auto& view) { return !view.isNull(); }));
    };
    ASSERT_EQ(viewsLeft(), 3);
    int viewsLeftAsTheRecorderWent = -1;
    // Counts the surviving views at the moment the recorder is destroyed.
    QObject::connect(&controller->screenRecorder(), &QObject::destroyed,
        [&] { viewsLeftAsTheRecorderWent = viewsLeft(); });

    // The user closes the controls; the recording finishes, and the owner lets the controller go.
    controller->controlsWindowController()->window().close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closes.isEmpty(); }, 10000));
    // Drops the test's reference; the recorder may be destroyed later, hence the wait below.
    controller.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return viewsLeftAsTheRecorderWent >= 0; }, 5000));
    EXPECT_EQ(viewsLeftAsTheRecorderWent, 0) << "a view outlived the recorder it shows";
}

TEST_F(ScreenRecorderControllerTest, ClosingTheControlsOfAGifNotStartedYetEndsTheController)
{
    const auto controller = make(Mode::gif);
    controller->controlsWindowController()->window().close();
    // Before a GIF starts, closing its controls ends the controller at once, with nothing to
    // upload.
    ASSERT_EQ(closes.size(), 1);
    EXPECT_FALSE(controller->regionPickerWindow()->isVisible());
    EXPECT_FALSE(closes.first().first);
}

TEST_F(ScreenRecorderControllerTest, ToldToFinishItStopsTheRecordingHandsItOnEndsAndThenSaysSo)
{
    const auto controller = make(Mode::video);
    app::ScreenRecorder& model = controller->screenRecorder();
    ASSERT_TRUE(recordSomeFrames(model, recorder));
    EXPECT_TRUE(controller->isRecording());
    QList<std::pair<std::optional<app::AppAction>, qsizetype>> finished;

    // Records what was last sent and how many closes had happened when the callback runs.
    controller->finishRecording([&] { finished.append({sent.last(), closes.size()}); });

    EXPECT_FALSE(controller->controlsWindowController()->window().isVisible()) << "off the screen at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 10000));
    ASSERT_EQ(model.state().kind, Kind::finished);
    EXPECT_TRUE(isUploadOf(finished.first().first, model.state().url)) << "handed on first";
    // The upload is sent and the controller has ended before the callback is called.
    EXPECT_EQ(finished.first().second, 1) << "and the controller ended";
}

TEST_F(ScreenRecorderControllerTest, ToldToFinishWithNothingRecordingItEndsAndNoWindowComesBack)
{
    const struct {
        const char* name;
        bool recordingFails;
    } cases[] = {
        {"idle", false},
        {"its recording fails", true},
    };
    // closes is cleared each row, and only the failing row removes the displays.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        closes.clear();
        if (row.recordingFails)
            recorder.captureDevices->setDisplays({});
        const auto controller = make(Mode::video);
        int finished = 0;
        // The failing row starts a recording that fails before finishRecording is asked.
        if (row.recordingFails)
            controller->screenRecorder().startRecording();

        controller->finishRecording([&] { ++finished; });

        ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
        ASSERT_EQ(closes.size(), 1);
        EXPECT_FALSE(closes.first().first) << "nothing to upload";
        QCoreApplication::processEvents();
        // Events are processed so a window brought back by the failure would show here.
        EXPECT_FALSE(controller->configurationWindowController()->window().isVisible());
        EXPECT_FALSE(controller->cameraWindowController().window().isVisible());
    }
}

TEST_F(ScreenRecorderControllerTest, OnceARecordersWindowsHaveGoneTheQmlEngineGoesWithTheMemoryItUsed)
{
    // A movie's panel, picker and bubble; a GIF's picker and controls.
    app::standardUserDefaults()->setValue(app::SettingsManager::selectionKey, "region");
    for (const Mode mode : {Mode::video, Mode::gif}) {
        SCOPED_TRACE(mode == Mode::gif ? "gif" : "movie");
        auto controller = make(mode);
        // A QPointer, so the test can see when the engine is destroyed.
        const QPointer<QQmlEngine> engine = controller->regionPickerWindow()->engine();
        ASSERT_FALSE(engine.isNull());

        // Hides the windows first, so the controller's windows are off the screen before it goes.
        controller->hideWindows();
        controller.reset();
        // The engine goes two seconds after the last window that held it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine.isNull(); }, 5000));
    }
}
