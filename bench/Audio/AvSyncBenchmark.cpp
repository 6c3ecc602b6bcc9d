// Sound against picture through the real sound server, over minutes: a player shows the flash-and-beep
// pattern on the test display and plays it to the default output; the recording engine records its window
// with system audio and the microphone, as a user's recording runs, and beside it ffmpeg records the same
// window and the same output as a control. Prints, for both, the mean offset of each minute and the drift.
// Run it in the test environment:
//
//   scripts/test-env build/dev/bench/Audio/AvSyncBenchmark [--minutes 5] [--keep DIR]
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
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

QString recordControl(QProcess& ffmpeg, const QString& path, int seconds)
{
    const QRect window = FlashBeepPlayer::geometry;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-nostdin", "-f", "x11grab", "-framerate", "30", "-video_size",
            QStringLiteral("%1x%2").arg(window.width()).arg(window.height()), "-i",
            QStringLiteral("%1+%2,%3").arg(qEnvironmentVariable("DISPLAY")).arg(window.x()).arg(window.y()), "-f",
            "pulse", "-fragment_size", "1920", "-i", "TarnvikDevice.monitor", "-t", QString::number(seconds), "-c:v",
            "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-y", path});
    return path;
}

void print(const char* name, const SyncMeasurement& sync)
{
    std::printf("%-8s %3zu seconds measured: mean offset %+6.1f ms, largest %+6.1f ms, drift %+5.2f ms/min\n", name,
        sync.pairs.size(), sync.meanOffsetMs, sync.largestOffsetMs, sync.driftMsPerMinute);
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
        std::printf("         minute %d: mean offset %+6.1f ms (%d seconds)\n", minute + 1, sum / count, count);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QCommandLineParser options;
    options.addOptions({{"minutes", "length of the recordings", "N", "5"}, {"keep", "keep the movies in", "DIR"}});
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
    app::ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(folder.filePath(QStringLiteral("ours.mp4"))));
    QFile::remove(configuration.url().toLocalFile());
    configuration.captureRegion = QRectF(FlashBeepPlayer::geometry);
    configuration.size = configuration.captureRegion->size();
    configuration.microphone = platform::CaptureDevice {PrivateSoundServer::microphone, PrivateSoundServer::microphone};
    configuration.captureSystemAudio = true;
    auto events = std::make_shared<EngineEvents>();
    auto engine = std::make_shared<app::ScreenRecorderEngine>(configuration);
    engine->setDelegate(events);
    engine->startRecording();
    if (!waitUntil([&] { return !events->events.isEmpty(); }, std::chrono::seconds(20))
        || events->events != QStringList {"start"}) {
        std::fprintf(stderr, "the recording did not start\n");
        return 1;
    }

    std::printf("Recording the flash-and-beep pattern for %d s, with system audio and the microphone\n", seconds);
    QProcess control;
    {
        const FlashBeepPlayer player;
        const QString controlPath = recordControl(control, folder.filePath(QStringLiteral("control.mp4")), seconds);
        waitUntil([] { return false; }, std::chrono::seconds(seconds));
        engine->stopRecording();
        waitUntil([&] { return events->hasEnded(); }, std::chrono::seconds(60));
        control.waitForFinished(60000);
        if (events->events != QStringList({"start", "finish"})) {
            std::fprintf(stderr, "the recording failed\n");
            return 1;
        }
        print("ours", measureSync(configuration.url().toLocalFile(), settlingSeconds));
        print("ffmpeg", measureSync(controlPath, settlingSeconds));
    }
    return 0;
}
