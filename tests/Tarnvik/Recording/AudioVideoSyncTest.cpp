#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"
#include "tests/support/RunTask.h"

#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

using namespace tarnvik;
using namespace std::chrono_literals;
using app::ScreenRecorderConfiguration;
using app::ScreenRecorderEngine;
using tarnvik::testing::EngineEvents;
using tarnvik::testing::eventually;
using tarnvik::testing::MovieProbe;
using tarnvik::testing::runTask;
using tarnvik::testing::SyntheticCaptureDevices;

namespace {

// Times (seconds) at which a frame turns bright right after a dark one. A flash whose first frames were
// lost would be seen late, so one that follows a gap in the frames is left out.
std::vector<double> flashOnsets(const QString& path, double framePeriodSeconds)
{
    std::vector<double> onsets;
    bool wasBright = false;
    double lastPts = 0;
    MovieProbe::decodeVideo(path, [&](double pts, const QImage& image) {
        const bool isBright = qGray(tarnvik::testing::meanColor(image, image.rect()).rgb()) > 128;
        if (isBright && !wasBright && pts - lastPts < 1.5 * framePeriodSeconds)
            onsets.push_back(pts);
        wasBright = isBright;
        lastPts = pts;
    });
    return onsets;
}

// Times (seconds) at which the sound rises above a whisper after at least 200 ms of quiet.
std::vector<double> beepOnsets(const tarnvik::testing::DecodedSound& sound)
{
    std::vector<double> onsets;
    const auto quiet = std::size_t(sound.sampleRate / 5);
    std::size_t quietRun = quiet;
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        if (std::abs(sound.samples[i]) < 0.1f) {
            ++quietRun;
            continue;
        }
        if (quietRun >= quiet)
            onsets.push_back(sound.startSeconds + double(i) / sound.sampleRate);
        quietRun = 0;
    }
    return onsets;
}

// A minute of a picture that flashes white and a sound that beeps for the first 100 ms of every
// second, both on one clock, recorded through the engine, its movie output and the movie writer.
// The synthetic sources run in lockstep five times faster than real time: the minute takes 12 s, or
// longer on a machine too busy to encode it that fast.
TEST(AudioVideoSyncTest, AMinuteOfFlashesAndBeepsStaysInStep)
{
    SyntheticCaptureDevices::Options options;
    options.pattern = tarnvik::testing::SyntheticScreenSource::Pattern::flashEverySecond;
    options.sound = tarnvik::testing::SyntheticAudioSource::Sound::beepEverySecond;
    options.pacing = tarnvik::testing::SyntheticTimeline::Pacing::accelerated;
    options.speed = 5;
    options.sourceCount = 2;
    auto devices = std::make_shared<SyntheticCaptureDevices>(options);
    QTemporaryDir folder;
    ScreenRecorderConfiguration configuration(
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("sync.mp4"))));
    configuration.size = QSizeF(options.displaySize);
    configuration.microphone = SyntheticCaptureDevices::microphone;
    auto events = std::make_shared<EngineEvents>();
    auto engine = std::make_shared<ScreenRecorderEngine>(configuration, devices);
    engine->setDelegate(events);

    engine->startRecording();
    ASSERT_TRUE(runTask(eventually([&] { return events->events.contains("start"); }, 10s), 15s));
    const int framesAtStart = devices->lastScreen()->producedFrameCount();
    ASSERT_TRUE(runTask(
        eventually(
            [&] { return devices->lastScreen()->producedFrameCount() >= framesAtStart + 60 * 30; }, 240s),
        245s));
    engine->stopRecording();
    ASSERT_TRUE(runTask(eventually([&] { return events->hasEnded(); }, 60s), 65s));
    ASSERT_EQ(events->events, QStringList({"start", "finish"}));

    const QString path = configuration.url().toLocalFile();
    const std::vector<double> flashes = flashOnsets(path, 1.0 / 30);
    const std::vector<double> beeps = beepOnsets(MovieProbe::decodeAudio(path));
    ASSERT_GE(beeps.size(), 58u);

    // Each flash with the beep of its second. A flash at either end may lie outside the recorded sound;
    // one without a beep within half a second has none to compare with and is left out.
    std::vector<double> times;
    std::vector<double> offsets;
    for (double flash : flashes) {
        const auto nearest = std::min_element(beeps.begin(), beeps.end(),
            [flash](double a, double b) { return std::abs(a - flash) < std::abs(b - flash); });
        if (std::abs(*nearest - flash) >= 0.5)
            continue;
        times.push_back(flash);
        offsets.push_back(*nearest - flash);
    }
    ASSERT_GE(times.size(), 50u) << flashes.size() << " flashes, " << beeps.size() << " beeps";
    const double meanTime = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    const double meanOffset = std::accumulate(offsets.begin(), offsets.end(), 0.0) / double(offsets.size());
    double covariance = 0;
    double variance = 0;
    double worst = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        covariance += (times[i] - meanTime) * (offsets[i] - meanOffset);
        variance += (times[i] - meanTime) * (times[i] - meanTime);
        worst = std::max(worst, std::abs(offsets[i]));
    }
    const double driftMsPerMinute = covariance / variance * 60 * 1000;
    std::cout << "A/V sync over " << times.size() << " flashes: mean offset " << meanOffset * 1000
              << " ms, largest " << worst * 1000 << " ms, drift " << driftMsPerMinute << " ms per minute\n";
    EXPECT_LE(worst, 0.040);
    EXPECT_LT(std::abs(driftMsPerMinute), 10);
}

} // namespace
