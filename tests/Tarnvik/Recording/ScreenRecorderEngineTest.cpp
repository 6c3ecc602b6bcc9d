/*
 * Drives the recording engine end to end against synthetic capture devices and checks what its
 * delegate hears, what it logs and what ends up on disk. A fixture builds configurations inside a
 * temporary folder and wires each engine to a shared EngineEvents delegate. It then pumps the main
 * loop through runTask and eventually until a condition holds or times out. The tests cover the
 * delayed start, set-up failures, stops and releases at different moments, GIF region capture and
 * inputs that fail mid-recording. Rows that replace m_devices and m_events do so before
 * makeEngine, which hands both to the new engine.
 */
#include "Tarnvik/Recording/ScreenRecorderEngine.h"

#include "Platform/Gif/GifEncoder.h"
#include "Platform/Media/MediaClock.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Media/GifStructure.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"
#include "tests/support/RunTask.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using app::ScreenRecorderConfiguration;
using app::ScreenRecorderEngine;
using app::ScreenRecorderEngineErrorKind;
using Mode = ScreenRecorderConfiguration::Mode;
using tarnvik::testing::EngineEvents;
using tarnvik::testing::eventually;
using tarnvik::testing::runTask;
using tarnvik::testing::SyntheticCaptureDevices;

namespace {

class ScreenRecorderEngineTest : public ::testing::Test {
protected:
    // Every file lands in the fixture's temporary folder, and the size is fixed at 640×360, which
    // the movie tests later read back from the written file.
    ScreenRecorderConfiguration configuration(Mode mode, const QString& name) const
    {
        ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(m_folder.filePath(name)));
        configuration.mode = mode;
        configuration.size = QSizeF(640, 360);
        return configuration;
    }

    // The engine is built from the current m_devices and m_events, so a test that replaces either
    // must do so first. The delegate keeps a reference in m_events->engine, and the release tests
    // check that it has expired.
    std::shared_ptr<ScreenRecorderEngine> makeEngine(const ScreenRecorderConfiguration& configuration)
    {
        auto engine = std::make_shared<ScreenRecorderEngine>(configuration, m_devices);
        engine->setDelegate(m_events);
        m_events->engine = engine;
        return engine;
    }

    bool wait(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s)
    {
        // The outer limit is five seconds beyond the condition's own, so eventually can time out
        // on its own and return false instead of being cut off.
        return runTask(eventually(condition, timeout), timeout + 5s);
    }

    // Runs the main loop for a while: for reports that must not come.
    void settle(std::chrono::milliseconds duration)
    {
        // The condition is never true, so this always runs for the whole duration; its result is
        // ignored.
        runTask(eventually([] { return false; }, duration));
    }

    // Waits until the screen input made last has made `count` more frames.
    bool waitForFrames(int count)
    {
        // Without a screen input yet there is nothing to count, so the wait fails at once.
        const auto screen = m_devices->lastScreen();
        if (!screen)
            return false;
        // The target is relative to the count at the time of the call, so earlier frames do not
        // count toward `count`.
        const int target = screen->producedFrameCount() + count;
        return wait([&] { return screen->producedFrameCount() >= target; });
    }

    // Matches any captured log line that contains the text as a substring.
    bool logContains(const QString& text) const { return m_log.texts().filter(text).size() > 0; }

    QTemporaryDir m_folder;
    std::shared_ptr<SyntheticCaptureDevices> m_devices = std::make_shared<SyntheticCaptureDevices>();
    std::shared_ptr<EngineEvents> m_events = std::make_shared<EngineEvents>();
    tarnvik::testing::ScopedLogCapture m_log;
};

TEST_F(ScreenRecorderEngineTest,
    StartsTheOutputAQuarterSecondAfterTheSessionRunsAndReportsTheFileOnTheMainThread)
{
    auto settings = configuration(Mode::video, QStringLiteral("movie.mp4"));
    settings.microphone = SyntheticCaptureDevices::microphone;
    auto engine = makeEngine(settings);
    // The clock is read before startRecording, so the gap to the reported start time includes the
    // whole start delay.
    const double calledAt = platform::MediaClock::nowSeconds();

    engine->startRecording();
    ASSERT_TRUE(wait([&] { return !m_events->events.isEmpty(); }));

    EXPECT_EQ(m_events->events, QStringList({"start"}));
    // startTimeWhenStarted is the engine's start time as the delegate saw it when the start
    // arrived, so it must already be set by then.
    ASSERT_TRUE(m_events->startTimeWhenStarted)
        << "the start time is set before the delegate hears of the start";
    EXPECT_GE(*m_events->startTimeWhenStarted - calledAt, 0.25);
    const auto screen = m_devices->lastScreen();
    ASSERT_TRUE(screen);
    EXPECT_GT(screen->producedFrameCount(), 0) << "the session ran before the output started";
    const QStringList lines = m_log.texts();
    // The engine logs its own startRecording before the data output logs its one, which shows the
    // output starts after the session.
    EXPECT_LT(lines.indexOf("[ScreenRecorderEngine] startRecording()"),
        lines.indexOf("[VideoRecorderDataOutput] startRecording()"));

    // Fifteen more frames give the movie enough content to probe for both video and sound.
    ASSERT_TRUE(waitForFrames(15));
    engine->stopRecording();
    ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));

    EXPECT_EQ(m_events->events, QStringList({"start", "finish"}));
    EXPECT_TRUE(m_events->allOnMainThread);
    EXPECT_EQ(m_events->finishedUrl, settings.url());
    const auto summary = tarnvik::testing::MovieProbe::summarize(settings.url().toLocalFile());
    ASSERT_TRUE(summary.video && summary.audio);
    // The movie's frame size matches the configured 640×360.
    EXPECT_EQ(QSizeF(summary.video->width, summary.video->height), QSizeF(640, 360));
    EXPECT_FALSE(tarnvik::testing::MovieProbe::decodeAudio(settings.url().toLocalFile()).samples.empty());
}

TEST_F(ScreenRecorderEngineTest, ARecordingThatGoesWellLogsNoError)
{
    // Sound often comes before the first picture, which begins the movie: that is no error. A few
    // recordings, as the order of the first samples varies.
    for (int recording = 0; recording < 3; ++recording) {
        SCOPED_TRACE(recording);
        // Each recording gets fresh devices and events and a file named by its index. A file left
        // by an earlier pass would make the set-up fail.
        m_devices = std::make_shared<SyntheticCaptureDevices>();
        m_events = std::make_shared<EngineEvents>();
        auto settings = configuration(Mode::video, QStringLiteral("movie %1.mp4").arg(recording));
        settings.microphone = SyntheticCaptureDevices::microphone;
        auto engine = makeEngine(settings);
        engine->startRecording();
        ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
        ASSERT_TRUE(waitForFrames(10));
        engine->stopRecording();
        ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));
        EXPECT_EQ(m_events->events, QStringList({"start", "finish"}));
    }
    // Frames the capture dropped are errors of their own, which a busy machine may add.
    QStringList errors;
    // Only error-level entries count. Entries whose message mentions didDrop are left out because
    // a loaded machine may drop frames.
    for (const util::LogEntry& entry : m_log.sink().entries())
        if (entry.level == util::LogLevel::error && !entry.message.contains(QStringLiteral("didDrop")))
            errors.append(entry.text());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ScreenRecorderEngineTest, ASetUpErrorIsLoggedAndReportedAsAFailureAndALaterStopChangesNothing)
{
    // This file already exists at the path one GIF case targets. The end of the test checks that
    // its bytes are unchanged after that case fails.
    QFile taken(m_folder.filePath(QStringLiteral("taken.gif")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone's file");
    taken.close();

    struct Case {
        const char* name;
        std::function<ScreenRecorderConfiguration()> configure;
        std::function<void()> prepare;
        ScreenRecorderEngineErrorKind kind;
        QString logged;
    };
    // Each row pairs a configuration, an optional change to the devices, the expected error kind
    // and a substring of the expected log line.
    const Case cases[] = {
        {"a GIF without region", [&] { return configuration(Mode::gif, QStringLiteral("a.gif")); }, [] {},
            ScreenRecorderEngineErrorKind::invalidConfiguration,
            "configuring capture session! invalidConfiguration: a GIF needs a region"},
        {"a GIF whose file exists",
            [&] {
                auto settings = configuration(Mode::gif, QStringLiteral("taken.gif"));
                settings.captureRegion = QRectF(10, 10, 100, 100);
                return settings;
            },
            [] {}, ScreenRecorderEngineErrorKind::encoderError, "configuring gif recording: 3"},
        {"a machine without displays", [&] { return configuration(Mode::video, QStringLiteral("b.mp4")); },
            [&] { m_devices->setDisplays({}); }, ScreenRecorderEngineErrorKind::invalidConfiguration,
            "configuring capture session! invalidConfiguration: there is no display to capture"},
        {"a GIF region of a negative size",
            [&] {
                auto settings = configuration(Mode::gif, QStringLiteral("negative.gif"));
                // A negative width is rejected, and the message names the size in points.
                settings.captureRegion = QRectF(100, 100, -300, 200);
                return settings;
            },
            [] {}, ScreenRecorderEngineErrorKind::invalidConfiguration,
            "invalidConfiguration: a GIF region of -300 × 200 points has no pixel to record"},
        {"a GIF region that is not a number",
            [&] {
                auto settings = configuration(Mode::gif, QStringLiteral("nan.gif"));
                // A NaN height fails like an empty region; only the tail of the message is
                // checked, since the size would print as NaN.
                settings.captureRegion = QRectF(100, 100, 300, std::nan(""));
                return settings;
            },
            [] {}, ScreenRecorderEngineErrorKind::invalidConfiguration, "has no pixel to record"},
        {"a microphone that is gone",
            [&] {
                auto settings = configuration(Mode::video, QStringLiteral("c.mp4"));
                // No synthetic device has this id, so set-up fails as unavailable.
                settings.microphone =
                    platform::CaptureDevice {QStringLiteral("unplugged"), QStringLiteral("Gone")};
                return settings;
            },
            [] {}, ScreenRecorderEngineErrorKind::invalidConfiguration,
            "unavailable: no such microphone: unplugged"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_devices = std::make_shared<SyntheticCaptureDevices>();
        m_events = std::make_shared<EngineEvents>();
        // prepare runs before configure and makeEngine, so a cleared display list is already in
        // place when the engine first looks.
        row.prepare();
        auto engine = makeEngine(row.configure());

        engine->startRecording();
        ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));
        // The 400 ms wait is longer than the quarter-second start delay, so a late start would
        // show up as an extra event. The stop that follows must add nothing.
        settle(400ms);
        engine->stopRecording();
        settle(100ms);

        EXPECT_EQ(m_events->events, QStringList({"fail"}));
        EXPECT_TRUE(m_events->allOnMainThread);
        ASSERT_TRUE(m_events->failure);
        EXPECT_EQ(m_events->failure->kind(), row.kind) << m_events->failure->what();
        EXPECT_TRUE(logContains(row.logged)) << m_log.texts().join('\n').toStdString();
        // A failed set-up leaves the engine with no recording start time.
        EXPECT_FALSE(engine->recordingStartTime());
    }
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "someone's file");
}

TEST_F(ScreenRecorderEngineTest, AMovieWhoseFileIsTakenFailsBeforeItStartsAndLeavesTheFileAlone)
{
    // A movie whose target file already exists fails during session set-up with recordingFailed.
    // The existing bytes are checked unchanged afterwards.
    const auto settings = configuration(Mode::video, QStringLiteral("taken.mp4"));
    QFile taken(settings.url().toLocalFile());
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone's file");
    taken.close();
    auto engine = makeEngine(settings);

    engine->startRecording();
    ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));
    engine->stopRecording();
    settle(100ms);

    EXPECT_EQ(m_events->events, QStringList({"fail"}));
    EXPECT_EQ(m_events->failure->kind(), ScreenRecorderEngineErrorKind::recordingFailed);
    EXPECT_TRUE(logContains("configuring capture session! recordingFailed: a file is already at"));
    EXPECT_FALSE(engine->recordingStartTime());
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "someone's file");
}

TEST_F(ScreenRecorderEngineTest, AStopBeforeTheOutputStartedIsAFailedRecordingWithoutAStart)
{
    const auto settings = configuration(Mode::video, QStringLiteral("movie.mp4"));
    auto engine = makeEngine(settings);

    engine->startRecording();
    // The stop comes before the quarter-second delay has passed, so the output never starts. The
    // result is a failure without a start, and no file is written.
    engine->stopRecording();
    ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));
    // The wait covers the delayed start, in case it would still fire after the stop.
    settle(400ms);

    EXPECT_EQ(m_events->events, QStringList({"fail"}));
    EXPECT_TRUE(m_events->failure->message().contains("before its first frame")) << m_events->failure->what();
    // The writer logs its invalid state because it never began writing.
    EXPECT_TRUE(logContains("Asset writer in invalid state: Optional(\"unknown\")"));
    EXPECT_FALSE(QFile::exists(settings.url().toLocalFile()));
}

TEST_F(ScreenRecorderEngineTest, ReleasingTheEngineBeforeTheDelayedStartStopsTheCaptureQuietly)
{
    auto engine = makeEngine(configuration(Mode::video, QStringLiteral("movie.mp4")));
    engine->startRecording();
    ASSERT_TRUE(
        wait([&] { return m_devices->lastScreen() && m_devices->lastScreen()->producedFrameCount() > 0; }));

    // The engine is released after capture has begun but before the delayed start. No event may
    // follow, the capture must stop and no movie file may appear.
    engine.reset();
    const int framesAtRelease = m_devices->lastScreen()->producedFrameCount();
    settle(500ms);

    EXPECT_TRUE(m_events->events.isEmpty());
    // One frame already on its way at release is tolerated.
    EXPECT_LE(m_devices->lastScreen()->producedFrameCount(), framesAtRelease + 1) << "the capture stopped";
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("movie.mp4"))));
}

TEST_F(ScreenRecorderEngineTest, AMovieWithoutMicrophoneHasNoSoundInputWhateverSystemAudioSays)
{
    auto settings = configuration(Mode::video, QStringLiteral("silent.mp4"));
    settings.captureSystemAudio = true;
    auto engine = makeEngine(settings);

    engine->startRecording();
    ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
    ASSERT_TRUE(waitForFrames(10));
    engine->stopRecording();
    ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));

    EXPECT_EQ(m_events->events, QStringList({"start", "finish"}));
    EXPECT_FALSE(logContains("System audio"));
    EXPECT_TRUE(tarnvik::testing::MovieProbe::videoFrameTimes(settings.url().toLocalFile()).size() > 0);
}

TEST_F(ScreenRecorderEngineTest, TheCropIsTheRegionInTheDisplaysOwnCoordinates)
{
    platform::Display main;
    // The main display sits at the origin with the synthetic display id; the second one lies
    // wholly at negative x, left of it.
    main.id = SyntheticCaptureDevices::displayId;
    main.pixelFrame = QRect(0, 0, 640, 360);
    main.isMain = true;
    platform::Display left;
    left.id = 9;
    left.pixelFrame = QRect(-1440, 0, 1440, 900);

    struct Case {
        const char* name;
        std::optional<std::uint32_t> displayID;
        QRectF region;
        QRectF crop;
    };
    // The crop is the region minus the chosen display's pixel origin: −1200 − (−1440) = 240, and
    // 100 − 0 = 100. An unknown id falls back to the main display at the origin, so its crop
    // equals the region.
    const Case cases[] = {
        {"a display left of the main one", 9, QRectF(-1200, 100, 800, 600), QRectF(240, 100, 800, 600)},
        {"an unknown display", 12345, QRectF(20, 10, 200, 100), QRectF(20, 10, 200, 100)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_devices = std::make_shared<SyntheticCaptureDevices>();
        m_devices->setDisplays({main, left});
        auto settings = configuration(Mode::gif, QStringLiteral("%1.gif").arg(row.name));
        settings.displayID = row.displayID;
        settings.captureRegion = row.region;
        auto engine = makeEngine(settings);

        engine->startRecording();
        ASSERT_TRUE(wait(
            [&] { return m_devices->lastScreen() && m_devices->lastScreen()->producedFrameCount() > 0; }));

        EXPECT_EQ(m_devices->lastScreen()->cropRect(), row.crop);
        // GIF capture asks the screen for one frame every 100 ms, the ten-frames-a-second rate.
        EXPECT_EQ(m_devices->lastScreen()->minFrameDuration(), std::chrono::microseconds(100'000));
    }
}

TEST_F(ScreenRecorderEngineTest, RecordsAGifOfTheRegionTenFramesASecondLoopingForever)
{
    auto settings = configuration(Mode::gif, QStringLiteral("region.gif"));
    settings.captureRegion = QRectF(100, 50, 400, 300);
    auto engine = makeEngine(settings);

    engine->startRecording();
    ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
    ASSERT_TRUE(waitForFrames(8));
    engine->stopRecording();
    ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));

    EXPECT_EQ(m_events->events, QStringList({"start", "finish"}));
    EXPECT_EQ(m_events->finishedUrl, settings.url());
    const auto gif = tarnvik::testing::GifStructure::read(settings.url().toLocalFile());
    // The canvas equals the 400×300 region, because its longer side is within the 800-pixel GIF
    // limit.
    EXPECT_EQ(gif.canvasSize, QSize(400, 300));
    // A GIF loop count of 0 means the animation loops forever.
    EXPECT_EQ(gif.loopCount, 0);
    // At least 5 of the 8 or more frames captured are expected to reach the file, which leaves
    // room for frames not yet encoded at the stop.
    EXPECT_GE(gif.imageCount, 5);
    // Every image carries a 10-centisecond delay, which matches the 100 ms frame duration.
    EXPECT_EQ(gif.delaysCentiseconds, std::vector<int>(std::size_t(gif.imageCount), 10));
}

TEST_F(ScreenRecorderEngineTest, AGifStoppedBeforeItsFirstFrameLeavesNoFileAndFails)
{
    auto settings = configuration(Mode::gif, QStringLiteral("empty.gif"));
    settings.captureRegion = QRectF(100, 50, 400, 300);
    auto engine = makeEngine(settings);

    engine->startRecording();
    // The stop lands before any frame is encoded, so the encoder reports gifEncoderNoFrames, which
    // is logged as status 8, and no file is left.
    engine->stopRecording();
    ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));

    EXPECT_EQ(m_events->events, QStringList({"fail"}));
    EXPECT_EQ(m_events->failure->kind(), ScreenRecorderEngineErrorKind::encoderError);
    EXPECT_EQ(m_events->failure->encoderStatus(), platform::gifEncoderNoFrames);
    EXPECT_TRUE(logContains("writing gif recording: 8"));
    EXPECT_FALSE(QFile::exists(settings.url().toLocalFile()));
}

TEST_F(ScreenRecorderEngineTest, AnEngineLetGoOfRightAfterItsStopStillFinishesTheMovieAndReportsIt)
{
    const auto settings = configuration(Mode::video, QStringLiteral("released.mp4"));
    auto engine = makeEngine(settings);
    engine->startRecording();
    ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
    ASSERT_TRUE(waitForFrames(10));

    engine->stopRecording();
    // The caller releases the engine at once. The engine must still finish and report, and only
    // then go away, as the expired check below shows.
    engine.reset();

    ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));
    EXPECT_EQ(m_events->events, QStringList({"start", "finish"}));
    EXPECT_EQ(m_events->finishedUrl, settings.url());
    EXPECT_FALSE(tarnvik::testing::MovieProbe::videoFrameTimes(settings.url().toLocalFile()).empty());
    EXPECT_TRUE(m_events->engine.expired()) << "the engine goes once it has reported";
}

TEST_F(ScreenRecorderEngineTest, AnEngineLetGoOfWithoutAStopStopsTheCaptureAndFinishesItsMovie)
{
    const auto settings = configuration(Mode::video, QStringLiteral("abandoned.mp4"));
    auto engine = makeEngine(settings);
    engine->startRecording();
    ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
    ASSERT_TRUE(waitForFrames(10));
    const auto screen = m_devices->lastScreen();

    // Releasing without a stop must stop the capture and still finish the movie, while reporting
    // nothing more to the delegate.
    engine.reset();

    // A finished movie has its frames indexed in front and no fragments; a cancelled one keeps only the
    // fragments written before, none of which a short recording has.
    const QString path = settings.url().toLocalFile();
    // A finished movie starts with ftyp then moov and has no moof boxes, and its frames must be
    // readable.
    ASSERT_TRUE(wait([&] {
        const QStringList boxes = tarnvik::testing::MovieProbe::topLevelBoxes(path);
        return boxes.mid(0, 2) == QStringList({"ftyp", "moov"}) && !boxes.contains("moof")
            && !tarnvik::testing::MovieProbe::videoFrameTimes(path).empty();
    })) << tarnvik::testing::MovieProbe::topLevelBoxes(path).join(' ').toStdString();
    const int frames = screen->producedFrameCount();
    // The wait is expected to time out: the capture may produce at most one more frame in 200 ms.
    EXPECT_FALSE(wait([&] { return screen->producedFrameCount() > frames + 1; }, 200ms))
        << "the capture stopped";
    EXPECT_EQ(m_events->events, QStringList({"start"})) << "a released engine reports nothing more";
}

TEST_F(ScreenRecorderEngineTest, AnInputThatFailsMidRecordingEndsItAsAFailureThatKeepsWhatWasRecorded)
{
    struct Case {
        const char* name;
        std::function<void(const QString& reason)> fail;
    };
    // Each row fails one input with the same reason after fifteen frames, then expects a
    // captureFailed report that keeps the movie.
    const Case cases[] = {
        {"the screen", [&](const QString& reason) { m_devices->lastScreen()->fail(reason); }},
        {"the microphone", [&](const QString& reason) { m_devices->lastMicrophone()->fail(reason); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_devices = std::make_shared<SyntheticCaptureDevices>();
        m_events = std::make_shared<EngineEvents>();
        auto settings = configuration(Mode::video, QStringLiteral("%1.mp4").arg(row.name));
        settings.microphone = SyntheticCaptureDevices::microphone;
        auto engine = makeEngine(settings);
        engine->startRecording();
        ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
        ASSERT_TRUE(waitForFrames(15));

        row.fail(QStringLiteral("the device went away"));

        ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));
        EXPECT_EQ(m_events->events, QStringList({"start", "fail"}));
        EXPECT_TRUE(m_events->allOnMainThread);
        ASSERT_TRUE(m_events->failure);
        EXPECT_EQ(m_events->failure->kind(), ScreenRecorderEngineErrorKind::captureFailed);
        EXPECT_TRUE(m_events->failure->message().contains("the device went away"))
            << m_events->failure->what();
        // The error carries the URL of the file it kept, which is the configured one.
        EXPECT_EQ(m_events->failure->keptFile(), settings.url());
        EXPECT_TRUE(logContains("capture failed! "));
        const QString path = settings.url().toLocalFile();
        const auto summary = tarnvik::testing::MovieProbe::summarize(path);
        ASSERT_TRUE(summary.video && summary.audio);
        // At least 10 of the 15 or more frames produced before the failure must be in the kept
        // movie.
        EXPECT_GE(tarnvik::testing::MovieProbe::videoFrameTimes(path).size(), 10u);
        // moov as the second top-level box shows the kept movie was finished, not left fragmented.
        EXPECT_EQ(tarnvik::testing::MovieProbe::topLevelBoxes(path).value(1), "moov") << "finished";

        engine->stopRecording(); // the owner's stop after the failure changes nothing
        settle(100ms);
        EXPECT_EQ(m_events->events, QStringList({"start", "fail"}));
    }
}

TEST_F(ScreenRecorderEngineTest, AGifWhoseScreenFailsKeepsTheFramesItHas)
{
    auto settings = configuration(Mode::gif, QStringLiteral("failed.gif"));
    settings.captureRegion = QRectF(100, 50, 400, 300);
    auto engine = makeEngine(settings);
    engine->startRecording();
    ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
    ASSERT_TRUE(waitForFrames(5));

    // The screen fails after at least five frames. The failure must still end with a GIF file that
    // holds the frames captured so far.
    m_devices->lastScreen()->fail(QStringLiteral("the display went away"));

    ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));
    EXPECT_EQ(m_events->events, QStringList({"start", "fail"}));
    EXPECT_EQ(m_events->failure->kind(), ScreenRecorderEngineErrorKind::captureFailed);
    EXPECT_EQ(m_events->failure->keptFile(), settings.url());
    // At least two images must survive, which leaves room for frames still on their way when the
    // screen failed.
    EXPECT_GE(tarnvik::testing::GifStructure::read(settings.url().toLocalFile()).imageCount, 2);
}

} // namespace
