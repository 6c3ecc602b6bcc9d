// Sound against picture through the real sound server, over minutes: a player shows the flash-and-beep
// pattern on the test display and plays it to the default output; the recording engine records its window
// with system audio and the microphone, as a user's recording runs, and beside it ffmpeg records the same
// window and the same output as a control. Prints, for both, the mean offset of each minute and the drift,
// and the drift of ours against the control's (which takes out the player's own wandering).
// Run it in the test environment:
//
//   scripts/test-env build/dev/bench/Audio/AvSyncBenchmark [--minutes 5] [--keep DIR]
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Audio/ControlRecording.h"
#include "tests/support/Audio/FlashBeepPlayer.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Audio/SyncAnalysis.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/RunTask.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

using namespace tarnvik;
using namespace tarnvik::testing;

namespace {

constexpr double settlingSeconds = 10;

void print(const char* name, const SyncMeasurement& sync)
{
    std::printf("%-8s %3zu seconds measured: mean offset %+6.1f ms, largest %+6.1f ms, drift %+5.2f ms/min\n",
        name, sync.pairs.size(), sync.meanOffsetMs, sync.largestOffsetMs, sync.driftMsPerMinute);
    if (sync.pairs.empty())
        return;
    const double first = sync.pairs.front().pictureSeconds;
    for (const SyncMeasurement::Pair& pair : sync.pairs) {
        if (std::abs(pair.offsetMs - sync.meanOffsetMs) > 40)
            std::printf("         at %.1f s: offset %+6.1f ms\n", pair.pictureSeconds - first, pair.offsetMs);
    }
    for (int minute = 0;; ++minute) {
        double sum = 0;
        int count = 0;
        for (const SyncMeasurement::Pair& pair : sync.pairs) {
            if (int((pair.pictureSeconds - first) / 60) == minute) {
                sum += pair.offsetMs;
                ++count;
            }
        }
        if (count == 0)
            break;
        std::printf(
            "         minute %d: mean offset %+6.1f ms (%d seconds)\n", minute + 1, sum / count, count);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QCommandLineParser options;
    options.addOptions(
        {{"minutes", "length of the recordings", "N", "5"}, {"keep", "keep the movies in", "DIR"}});
    options.process(application);
    const int seconds = int(options.value("minutes").toDouble() * 60);

    PrivateSoundServer server;
    if (!server.waitUntilRealTime()) {
        std::fprintf(stderr, "the sound server does not run in real time\n");
        return 1;
    }
    QTemporaryDir scratch;
    const QDir folder(options.isSet("keep") ? options.value("keep") : scratch.path());
    QDir().mkpath(folder.path());
    QFile::remove(folder.filePath(QStringLiteral("ours.mp4")));
    const app::ScreenRecorderConfiguration configuration =
        FlashBeepPlayer::recordingOfIt(folder.filePath(QStringLiteral("ours.mp4")));
    auto events = std::make_shared<EngineEvents>();
    auto engine = std::make_shared<app::ScreenRecorderEngine>(configuration);
    engine->setDelegate(events);
    engine->startRecording();
    if (!waitUntil([&] { return !events->events.isEmpty(); }, std::chrono::seconds(20))
        || events->events != QStringList {"start"}) {
        std::fprintf(stderr, "the recording did not start\n");
        return 1;
    }

    std::printf(
        "Recording the flash-and-beep pattern for %d s, with system audio and the microphone\n", seconds);
    FlashBeepPlayer player;
    const QString controlPath = folder.filePath(QStringLiteral("control.mp4"));
    ControlRecording control(controlPath, seconds);
    if (!player.playFor(std::chrono::seconds(seconds))) {
        std::fprintf(stderr, "the player ended early\n");
        return 1;
    }
    engine->stopRecording();
    waitUntil([&] { return events->hasEnded(); }, std::chrono::seconds(60));
    if (!control.finish() || events->events != QStringList({"start", "finish"})) {
        std::fprintf(stderr, "a recording failed\n");
        return 1;
    }
    const SyncMeasurement ours = measureSync(configuration.url().toLocalFile(), settlingSeconds);
    const SyncMeasurement theirs = measureSync(controlPath, settlingSeconds);
    print("ours", ours);
    print("ffmpeg", theirs);
    std::printf("ours against ffmpeg: drift %+5.2f ms/min\n", relativeDriftMsPerMinute(ours, theirs));
    return 0;
}
