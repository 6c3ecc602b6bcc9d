#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/CapturingLogSink.h"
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
// lost would be seen late, so one that follows a gap in the frames is left out; `leftOut` counts them.
std::vector<double> flashOnsets(const QString& path, double framePeriodSeconds, int& leftOut)
{
    std::vector<double> onsets;
    bool wasBright = false;
    double lastPts = 0;
    leftOut = 0;
    MovieProbe::decodeVideo(path, [&](double pts, const QImage& image) {
        const bool isBright = qGray(tarnvik::testing::meanColor(image, image.rect()).rgb()) > 128;
        if (isBright && !wasBright) {
            if (pts - lastPts < 1.5 * framePeriodSeconds)
                onsets.push_back(pts);
            else
                ++leftOut;
        }
        wasBright = isBright;
        lastPts = pts;
    });
    return onsets;
}

struct Beep {
    double onsetSeconds = 0;
    double lengthSeconds = 0; // from the onset to the last loud sample before the next quiet
};

// Where the sound rises above a whisper after at least 200 ms of quiet, and how long it sounds then.
std::vector<Beep> beeps(const tarnvik::testing::DecodedSound& sound)
{
    std::vector<Beep> found;
    const auto quiet = std::size_t(sound.sampleRate / 5);
    std::size_t quietRun = quiet;
    std::size_t onset = 0;
    for (std::size_t i = 0; i < sound.samples.size(); ++i) {
        if (std::abs(sound.samples[i]) < 0.1f) {
            ++quietRun;
            continue;
        }
        if (quietRun >= quiet) {
            onset = i;
            found.push_back({sound.startSeconds + double(i) / sound.sampleRate, 0});
        }
        found.back().lengthSeconds = double(i + 1 - onset) / sound.sampleRate;
        quietRun = 0;
    }
    return found;
}

// A minute of a picture that flashes white and a sound that beeps for the first 100 ms of every
// second, both on one clock, recorded through the engine, its movie output and the movie writer.
// The synthetic sources run in lockstep five times faster than real time: the minute takes 12 s, or
// longer on a machine too busy to encode it that fast, where they wait for the writer rather than
// have it refuse what it has no room for. Should something still be lost, the flashes and beeps it
// cut are left out: this measures sync, not the machine's load.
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

    // What the movie writer refused, and what was lost before it, shows in the output's log lines.
    tarnvik::testing::ScopedLogCapture log;
    log.sink().setDebugEnabled(false);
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
    const auto refusedCount = [&](const QString& type) {
        return log.texts().filter(QStringLiteral("ignoring %1 sample - input not ready").arg(type)).size();
    };
    std::cout << "The writer refused " << refusedCount(QStringLiteral("video")) << " video and "
              << refusedCount(QStringLiteral("audio")) << " audio samples; "
              << log.texts().filter(QStringLiteral("didDrop")).size() << " samples were dropped before it\n";
    int flashesLeftOut = 0;
    const std::vector<double> flashes = flashOnsets(path, 1.0 / 30, flashesLeftOut);
    const std::vector<Beep> allBeeps = beeps(MovieProbe::decodeAudio(path));
    ASSERT_GE(allBeeps.size(), 58u);
    // A beep whose first part was lost is found late, by what is left of it, and is short: it is left
    // out, as a flash after a gap is. Missing sound keeps its length in the track (silence), so one that
    // lost only later parts still begins on time and lasts; it is left out too, needlessly but simply.
    const double completeSeconds = (tarnvik::testing::SyntheticAudioSource::beepDurationUs - 5'000) / 1e6;
    std::vector<double> beeps;
    for (const Beep& beep : allBeeps) {
        if (beep.lengthSeconds >= completeSeconds)
            beeps.push_back(beep.onsetSeconds);
    }
    std::cout << flashes.size() + flashesLeftOut << " flashes, " << flashesLeftOut
              << " left out after lost frames; " << allBeeps.size() << " beeps, "
              << allBeeps.size() - beeps.size() << " left out as cut short\n";
    ASSERT_FALSE(beeps.empty());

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
