/*
 * Unit tests of the ScreenRecorder model on a RecorderEnvironment that supplies fake capture
 * devices and a recordings folder. They cover the selection read from and written to user
 * defaults, the configuration a model builds, and the state sequence of stop, cancel and failure.
 * Models are made with make() and driven by calling their methods directly, then checked through
 * state(), failureMessage(), the folder's files and the captured log. Waits poll with
 * QTest::qWaitFor, so queued work and the engine's output run on the event loop between checks.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"

#include "Tarnvik/AppServices/SettingsManager.h"
#include "Tarnvik/AppServices/UserDefaults.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Tarnvik/ScreenRecorder/RegionGeometry.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/RecorderEnvironment.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using app::ScreenRecorder;
using app::SettingsManager;
using Kind = app::ScreenRecorderState::Kind;
using Mode = app::ScreenRecorderConfiguration::Mode;
using Selection = app::ScreenRecorderConfiguration::Selection;
using tarnvik::testing::RecorderEnvironment;

namespace {

class ScreenRecorderTest : public ::testing::Test {
protected:
    // Every model built through this shares the fixture's environment, its fake devices and
    // recordings folder.
    std::shared_ptr<ScreenRecorder> make(Mode mode)
    {
        return ScreenRecorder::make(mode, recorder.environment());
    }

    static void store(const QString& key, const QVariant& value)
    {
        // Writes straight into the standard user defaults, which the model reads when it is made.
        app::standardUserDefaults()->setValue(key, value);
    }
    static QVariant stored(const QString& key) { return app::standardUserDefaults()->value(key); }

    // Switches the microphone on as the controller does, with access granted.
    static void switchMicrophoneOn(ScreenRecorder& model)
    {
        // The device is taken as a copy, changed, then set back, since changing it alone would not
        // reach the model.
        recorder::MediaDevice microphone = model.deviceManager()->microphone();
        microphone.isAuthorized = true;
        microphone.isOn = true;
        model.deviceManager()->setMicrophone(microphone);
    }

    // Starts a recording and waits until its output runs and has taken a few frames.
    bool startAndWaitForOutput(ScreenRecorder& model)
    {
        // The engine and its recording start time may appear only later, so the wait allows up to
        // 10 s.
        model.startRecording();
        if (!QTest::qWaitFor([&] { return model.engine() && model.engine()->recordingStartTime(); }, 10000))
            return false;
        const auto screen = recorder.captureDevices->lastScreen();
        // The frame count is read after the start: if the screen has produced 40 frames, this
        // waits for 43.
        const int target = screen->producedFrameCount() + 3;
        return QTest::qWaitFor([&] { return screen->producedFrameCount() >= target; }, 10000);
    }

    // Matches a substring anywhere in any captured log line.
    bool logContains(const QString& text) const { return !log.texts().filter(text).isEmpty(); }

    RecorderEnvironment recorder;
    tarnvik::testing::ScopedLogCapture log;
};

} // namespace

TEST_F(ScreenRecorderTest, AMovieStartsWithTheStoredSelectionAndAGifAlwaysWithARegion)
{
    // Rows give the mode, the stored selection (invalid for none), the expected selection and what
    // must be stored afterwards.
    const struct {
        const char* name;
        Mode mode;
        QVariant stored;
        Selection selection;
        QVariant storedAfter;
    } cases[] = {
        {"movie, nothing stored: full screen, stored", Mode::video, {}, Selection::fullScreen, "fullScreen"},
        {"movie, region stored", Mode::video, "region", Selection::region, "region"},
        {"movie, something else stored", Mode::video, "Region", Selection::fullScreen, "fullScreen"},
        {"GIF, full screen stored: a region, the stored value stays", Mode::gif, "fullScreen",
            Selection::region, "fullScreen"},
        {"GIF, nothing stored: nothing is stored", Mode::gif, {}, Selection::region, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The key is removed before each row so one row's stored value cannot leak into the next.
        app::standardUserDefaults()->remove(SettingsManager::selectionKey);
        if (row.stored.isValid())
            store(SettingsManager::selectionKey, row.stored);
        const auto model = make(row.mode);
        EXPECT_EQ(model->selection(), row.selection);
        EXPECT_EQ(stored(SettingsManager::selectionKey), row.storedAfter);
    }
}

TEST_F(ScreenRecorderTest, TheConfigurationOfAFullScreenMovieHasTheScreensSizeAndTheChosenMicrophone)
{
    const auto model = make(Mode::video);
    model->setSelection(Selection::fullScreen);
    // Display 7 must come back as an unsigned ID in the configuration.
    model->setDisplayID(7);
    model->setIncludeSystemAudio(true);
    switchMicrophoneOn(*model);

    const app::ScreenRecorderConfiguration configuration = model->makeConfiguration();

    EXPECT_EQ(configuration.mode, Mode::video);
    EXPECT_FALSE(configuration.captureRegion);
    // The expected 640 × 360 is the screen of the fake environment.
    EXPECT_EQ(configuration.size, QSizeF(640, 360));
    EXPECT_EQ(configuration.displayID, 7u);
    EXPECT_EQ(configuration.microphone, RecorderEnvironment::microphone);
    EXPECT_TRUE(configuration.captureSystemAudio);
    EXPECT_TRUE(configuration.showCursor);
    EXPECT_TRUE(configuration.showClicks);
    EXPECT_TRUE(configuration.url().toLocalFile().startsWith(
        recorder.recordingsFolder() + "/Tarnvik Screen Recording - "));
    EXPECT_TRUE(configuration.url().toLocalFile().endsWith(".mp4"));
}

TEST_F(ScreenRecorderTest, TheConfigurationOfARegionIsTheRegionMadeRecordableAndFollowsTheStoredPreferences)
{
    store(SettingsManager::showCursorKey, false);
    const auto model = make(Mode::video);
    model->setSelection(Selection::region);
    // On the 640 × 360 screen this rect reaches x 701 and y 401, past both edges.
    model->setScreenRegionRect({600, 300, 101, 101}); // past the screen's corner, odd size

    const app::ScreenRecorderConfiguration configuration = model->makeConfiguration();

    // The expected 64 × 64 rect ends exactly at the screen's edges: 576 + 64 = 640 and 296 + 64 =
    // 360.
    EXPECT_EQ(configuration.captureRegion, QRectF(576, 296, 64, 64));
    EXPECT_EQ(configuration.size, QSizeF(64, 64));
    EXPECT_FALSE(configuration.showCursor);
    EXPECT_TRUE(configuration.showClicks);
    // Without switchMicrophoneOn the microphone stays off, so none is configured.
    EXPECT_FALSE(configuration.microphone) << "the microphone is off";
}

TEST_F(ScreenRecorderTest, AGifNeverHasAMicrophoneAndShowsCursorAndClicksByDefault)
{
    const auto model = make(Mode::gif);
    // Switching the microphone on must not matter for a GIF.
    switchMicrophoneOn(*model);
    model->setScreenRegionRect({10, 20, 300, 200});

    const app::ScreenRecorderConfiguration configuration = model->makeConfiguration();

    EXPECT_EQ(configuration.mode, Mode::gif);
    EXPECT_FALSE(configuration.microphone);
    // A rect inside the screen is kept unchanged.
    EXPECT_EQ(configuration.captureRegion, QRectF(10, 20, 300, 200));
    EXPECT_TRUE(configuration.showCursor);
    EXPECT_TRUE(configuration.showClicks);
    EXPECT_TRUE(configuration.url().toLocalFile().endsWith(".gif"));
    EXPECT_TRUE(configuration.url().fileName().startsWith("Tarnvik GIF Recording - "));
}

TEST_F(ScreenRecorderTest, StoppingARecordingEndsInFinishedWithItsFile)
{
    const auto model = make(Mode::video);
    QSignalSpy states(model.get(), &ScreenRecorder::stateChanged);
    ASSERT_TRUE(startAndWaitForOutput(*model));
    model->stopRecording();

    ASSERT_TRUE(QTest::qWaitFor([&] { return model->state().kind == Kind::finished; }, 10000))
        << log.texts().join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(model->state().url.toLocalFile()));
    QStringList seen;
    for (const QList<QVariant>& state : states)
        seen.append(state.first().value<app::ScreenRecorderState>().description().section(u'(', 0, 0));
    // Exactly these three changes, in this order, from the start to the end.
    EXPECT_EQ(seen, QStringList({"recording", "finishingRecording", "finished"}));
    EXPECT_TRUE(logContains("stateDidChange: finished(file://"));
}

TEST_F(ScreenRecorderTest, ACanceledRecordingsFileIsDeletedAndTheModelIsIdle)
{
    const auto model = make(Mode::video);
    ASSERT_TRUE(startAndWaitForOutput(*model));
    model->cancelRecording();
    // Cancel switches to recordingCanceled at once; idle comes only after the file is dealt with.
    EXPECT_EQ(model->state().kind, Kind::recordingCanceled);

    ASSERT_TRUE(QTest::qWaitFor([&] { return model->state().kind == Kind::idle; }, 10000));
    EXPECT_EQ(recorder.recordings(), QStringList());
    EXPECT_TRUE(logContains("deleting canceled recording at file://"));
    // A cancel is not a failure, so no message is left.
    EXPECT_TRUE(model->failureMessage().isEmpty());
}

TEST_F(ScreenRecorderTest, ACanceledRecordingsFileIsDeletedAlsoWhenItsWindowsLetGoOfTheModelAtOnce)
{
    // Only a weak pointer outlives the scope, so the model's last strong reference goes right
    // after cancel.
    std::weak_ptr<ScreenRecorder> released;
    {
        const auto model = make(Mode::gif);
        model->setScreenRegionRect({0, 0, 320, 180});
        ASSERT_TRUE(startAndWaitForOutput(*model));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.recordings().isEmpty(); }, 10000));
        model->cancelRecording();
        released = model;
    }

    // The file must still be deleted after the model's owner let it go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.recordings().isEmpty(); }, 10000))
        << "left: " << recorder.recordings().join(", ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return released.expired(); }, 10000));
}

TEST_F(ScreenRecorderTest, AFailedDeletionIsLoggedAndStillEndsIdle)
{
    const auto model = make(Mode::video);
    // Canceling first makes the finish that follows count as that of a canceled recording, whose
    // file is to be deleted.
    model->cancelRecording();
    // A file no one can delete, not even the system's administrator.
    model->recordingDidFinish(QUrl::fromLocalFile("/proc/version"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return model->state().kind == Kind::idle; }, 10000));
    // The failed deletion is logged, and the model ends idle in spite of it.
    EXPECT_TRUE(logContains("deleting canceled recording: "));
}

TEST_F(ScreenRecorderTest, ARecordingThatCannotBeSetUpReturnsToIdleAndSaysWhy)
{
    // With no displays the configuration cannot be valid, and the engine reports
    // invalidConfiguration.
    recorder.captureDevices->setDisplays({});
    const auto model = make(Mode::video);
    model->startRecording();

    ASSERT_TRUE(QTest::qWaitFor([&] { return model->state().kind == Kind::idle; }, 10000));
    EXPECT_EQ(model->failureMessage(), "The recording could not be made: there is no display to capture.");
    EXPECT_TRUE(logContains("recording failed: invalidConfiguration"));
}

TEST_F(ScreenRecorderTest, ARecordingWithNoFolderToKeepItStaysIdleAndSaysWhy)
{
    // A plain file where the recordings folder should be.
    QFile blocker(recorder.folder.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto model = make(Mode::video);

    model->startRecording();

    // This failure is found while starting, so the model is idle with no engine as soon as
    // startRecording returns.
    EXPECT_EQ(model->state().kind, Kind::idle);
    EXPECT_EQ(model->engine(), nullptr);
    EXPECT_TRUE(model->failureMessage().startsWith(QStringLiteral("The recording could not be made: ")))
        << model->failureMessage().toStdString();
    EXPECT_TRUE(model->failureMessage().contains(QStringLiteral("Recordings")))
        << model->failureMessage().toStdString();
    EXPECT_TRUE(logContains("*** Error: starting the recording: "));
}

TEST_F(ScreenRecorderTest, ARecordingThatFailsWhileFinishingReturnsToIdleAndANewOneClearsTheMessage)
{
    const auto model = make(Mode::gif);
    model->setScreenRegionRect({0, 0, 320, 180});
    // Stopped before its first frame: the GIF output ends without a file.
    model->startRecording();
    // Stopped at once, before any frame: the state is finishingRecording right after the call.
    model->stopRecording();
    ASSERT_EQ(model->state().kind, Kind::finishingRecording);

    ASSERT_TRUE(QTest::qWaitFor([&] { return model->state().kind == Kind::idle; }, 10000));
    EXPECT_TRUE(model->failureMessage().startsWith("The recording could not be made: "))
        << model->failureMessage().toStdString();

    model->startRecording();
    // A new start clears the earlier failure at once; it is then canceled so the test ends idle.
    EXPECT_TRUE(model->failureMessage().isEmpty());
    model->cancelRecording();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->state().kind == Kind::idle; }, 10000));
}

TEST_F(ScreenRecorderTest, CancelAfterAGifThatFailedLetsTheModelItsDevicesAndItsEngineGo)
{
    const struct {
        const char* name;
        bool hasDisplay;
    } cases[] = {
        {"failed to start", false},
        {"stopped before its first frame", true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each case builds its own environment, so the other case's devices and engine cannot keep
        // anything alive.
        RecorderEnvironment environment;
        if (!testCase.hasDisplay)
            environment.captureDevices->setDisplays({});
        std::weak_ptr<ScreenRecorder> released;
        std::weak_ptr<app::ScreenRecorderEngine> engine;
        // A QPointer becomes null once the device manager QObject is destroyed.
        QPointer<recorder::DeviceManager> devices;
        {
            const auto model = ScreenRecorder::make(Mode::gif, environment.environment());
            model->setScreenRegionRect({0, 0, 320, 180});
            model->startRecording();
            if (testCase.hasDisplay)
                model->stopRecording();
            ASSERT_TRUE(QTest::qWaitFor([&] { return model->isIdle(); }, 10000));
            ASSERT_FALSE(model->failureMessage().isEmpty());

            // "Cancel" in the controls of the GIF that failed.
            model->cancelRecording();
            released = model;
            engine = model->engine();
            devices = model->deviceManager();
        }

        // The model itself must be freed as soon as its last owner leaves the scope.
        EXPECT_TRUE(released.expired()) << "the model still holds itself";
        // The engine and devices may be released later, on the event loop, so they are polled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine.expired() && devices.isNull(); }, 5000));
    }
}

// Published once a second: the views bind to it and nothing polls. About 2.5 s of recording.
TEST_F(ScreenRecorderTest, TheElapsedTimeCountsOnceASecondOnlyWhileRecording)
{
    const auto model = make(Mode::video);
    // The spy records each published value of the elapsed seconds.
    QSignalSpy changes(model.get(), &ScreenRecorder::elapsedSecondsChanged);
    EXPECT_EQ(model->elapsedText(), "00:00");
    ASSERT_TRUE(startAndWaitForOutput(*model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->elapsedSeconds() == 2; }, 5000));
    EXPECT_EQ(model->elapsedText(), "00:02");
    model->cancelRecording();
    // Cancel resets the elapsed time to zero at once.
    EXPECT_EQ(model->elapsedText(), "00:00");

    QList<int> published;
    for (const QList<QVariant>& change : changes)
        published.append(change.at(0).toInt());
    // Published 1 and 2 while recording, then 0 on cancel, and nothing else: no repeats of the
    // same value.
    EXPECT_EQ(published, QList<int>({1, 2, 0}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->state().kind == Kind::idle; }, 10000));
}
