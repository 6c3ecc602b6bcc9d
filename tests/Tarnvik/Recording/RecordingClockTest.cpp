#include "Tarnvik/Recording/RecordingClock.h"

#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "Platform/Media/MediaClock.h"
#include "Recorder/Canvas/Slideshow.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"
#include "tests/support/RunTask.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using tarnvik::testing::eventually;
using tarnvik::testing::runTask;

namespace {

// The canvas window hands the engine's start time to its slideshow, whose elapsed time the record
// control shows: both must read one clock in one unit.
TEST(RecordingClockTest, TheSlideshowCountsACanvasRecordingFromTheEnginesStartTime)
{
    QTemporaryDir folder;
    app::ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(folder.filePath("canvas.mp4")));
    configuration.mode = app::ScreenRecorderConfiguration::Mode::canvas;
    configuration.size = QSizeF(640, 360);
    auto events = std::make_shared<tarnvik::testing::EngineEvents>();
    auto engine = std::make_shared<app::ScreenRecorderEngine>(
        configuration, std::make_shared<tarnvik::testing::SyntheticCaptureDevices>());
    engine->setDelegate(events);
    const auto noDevices = [] {
        return std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no devices in tests"));
    };
    recorder::Slideshow slideshow(QUrl::fromLocalFile(folder.filePath("draft")),
        util::MainThreadScheduler::shared(),
        std::make_unique<recorder::DeviceManager>(noDevices(), noDevices()));

    engine->startRecording();
    ASSERT_TRUE(runTask(eventually([&] { return events->events.contains("start"); }, 10s), 15s));
    const auto seenStarted = std::chrono::steady_clock::now();
    slideshow.setRecordingStartTime(engine->recordingStartTime());
    ASSERT_TRUE(
        runTask(eventually([&] { return std::chrono::steady_clock::now() - seenStarted >= 500ms; }, 5s)));

    const double atLeast =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - seenStarted).count();
    const double duration = slideshow.recordingDuration();
    EXPECT_GE(duration, atLeast);
    EXPECT_LT(duration, atLeast + 0.2) << "the start was reported at once";

    engine->stopRecording();
    ASSERT_TRUE(runTask(eventually([&] { return events->hasEnded(); }, 30s), 35s));
}

// The elapsed time the recording controls show changes once a second, on the second of the start, and
// each change is one signal: nothing wakes the views in between.
TEST(RecordingClockTest, TheElapsedSecondsChangeOnceASecondOnTheSecondsOfTheStart)
{
    tarnvik::testing::ManualScheduler scheduler;
    scheduler.advance(100s);
    app::RecordingClock clock(scheduler);
    QSignalSpy changes(&clock, &app::RecordingClock::elapsedSecondsChanged);

    // The engine started 250 ms ago: the first second is over 750 ms from now.
    clock.start(platform::MediaClock::seconds(scheduler.now()) - 0.25);
    EXPECT_EQ(clock.elapsedSeconds(), 0);
    EXPECT_EQ(scheduler.pendingDelays(), QList<std::chrono::milliseconds>({750ms}));
    scheduler.advance(749ms);
    EXPECT_EQ(changes.size(), 0);
    scheduler.advance(2500ms);

    QList<int> published;
    for (const QList<QVariant>& change : changes)
        published.append(change.at(0).toInt());
    EXPECT_EQ(published, QList<int>({1, 2, 3}));
    EXPECT_EQ(clock.elapsedText(), "00:03");
    EXPECT_EQ(scheduler.pendingCount(), 1) << "one tick waits at a time";
}

TEST(RecordingClockTest, AStopSetsTheTimeBackAndTheTicksOfAnEarlierStartDoNothing)
{
    tarnvik::testing::ManualScheduler scheduler;
    app::RecordingClock clock(scheduler);
    QSignalSpy changes(&clock, &app::RecordingClock::elapsedSecondsChanged);
    clock.start(platform::MediaClock::seconds(scheduler.now()));
    scheduler.advance(2500ms);
    ASSERT_EQ(clock.elapsedSeconds(), 2);

    clock.stop();
    EXPECT_EQ(clock.elapsedSeconds(), 0);
    EXPECT_EQ(clock.elapsedText(), "00:00");
    changes.clear();
    scheduler.advance(5s);
    EXPECT_EQ(changes.size(), 0);

    // A second recording counts from its own start, once a second, as the first did; a tick on the
    // second itself counts it.
    clock.start(platform::MediaClock::seconds(scheduler.now()));
    scheduler.advance(1000ms);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);
}

} // namespace
