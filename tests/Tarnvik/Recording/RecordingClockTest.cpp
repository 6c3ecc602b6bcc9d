#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "Recorder/Canvas/Slideshow.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"
#include "tests/support/RunTask.h"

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

} // namespace
