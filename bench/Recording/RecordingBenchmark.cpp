// Records the X screen as a user's recording runs (the recording engine, with the microphone) and, in
// the same run, with `ffmpeg -f x11grab … -f pulse … -c:v libx264 -pix_fmt yuv420p -c:a aac` at the
// encoder settings our engine chooses for that frame size, and prints for both: the CPU time, the
// recorded length, the frames written and the distinct frames per second of it, the late frames (more
// than 50 ms after the one before), the frames missing from the frame rate's timeline, the repeated
// pictures (and ffmpeg's own count of frames it duplicated or dropped to keep its constant rate), and
// the file size. Run it in the test environment:
//
//   taskset -c 0,1 scripts/test-env build/dev/bench/Recording/RecordingBenchmark [options]
//     --seconds N            length of each recording (20)
//     --content video|fullscreen-video|document
//                            what the screen shows: FFmpeg's moving test picture in a 1280x720
//                            window, the same over the whole screen, or a page of text of which one
//                            line is being typed (video)
//     --keep DIR             keep the movies in DIR

#include "CpuTime.h"
#include "Platform/FFmpeg/MovieSettings.h"
#include "Platform/Integration/Integration.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/Recording/EngineEvents.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

using namespace tarnvik;
using tarnvik::bench::cpuSeconds;
using tarnvik::testing::PrivateSoundServer;

namespace {

// A frame shown more than this long after the one before counts as late: a viewer sees the stutter.
constexpr double lateIntervalSeconds = 0.050;

// What ffmpeg says it did to keep its constant frame rate: frames repeated for frames grabbed late,
// frames dropped for frames grabbed early.
struct FfmpegCounts {
    int duplicated = 0;
    int dropped = 0;
};

struct Figures {
    QString name;
    double cpuSeconds = 0;
    double recordedSeconds = 0; // from the first frame's time to the last one's end
    int frames = 0; // written to the file
    int distinctFrames = 0; // of them, those that differ from the frame before
    int lateFrames = 0; // shown more than lateIntervalSeconds after the frame before
    int missingFrames = 0; // the frame rate's timeline has no frame for
    bool hasSound = false;
    qint64 bytes = 0;
    std::optional<FfmpegCounts> ffmpegCounts;
};

// A page of text in which one line is retyped 30 times a second: what a screen mostly shows.
class DocumentWindow : public QRasterWindow {
public:
    DocumentWindow()
    {
        setFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_tick;
            update(QRect(40, 400, width() - 80, 30));
        });
        m_timer.start(33);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(250, 250, 248));
        painter.setPen(QColor(30, 30, 30));
        QFont font = painter.font();
        font.setPixelSize(18);
        painter.setFont(font);
        for (int line = 0; line < 44; ++line) {
            const int y = 40 + line * 23;
            if (!event->rect().intersects(QRect(0, y - 18, width(), 23)))
                continue;
            QString text = QStringLiteral(
                "%1  The quick brown fox jumps over the lazy dog, then sorts %2 records by date.")
                               .arg(line + 1, 2)
                               .arg(line * 37 % 101);
            if (line == 16)
                text = text.left(m_tick % text.size());
            painter.drawText(40, y, text);
        }
    }

private:
    QTimer m_timer;
    int m_tick = 0;
};

// The frames of a movie that show something the frame before did not: the mean grey of each block of
// 16 × 16 pixels is compared, so that what the encoder adds to a repeated frame does not count.
int distinctFrames(const QString& path)
{
    constexpr int block = 16;
    constexpr int leastChange = 4; // grey levels
    std::vector<int> previous;
    int distinct = 0;
    tarnvik::testing::MovieProbe::decodeVideo(path, [&](double, const QImage& frame) {
        const int columns = frame.width() / block;
        const int rows = frame.height() / block;
        std::vector<int> means(std::size_t(columns * rows), 0);
        for (int y = 0; y < rows * block; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < columns * block; ++x)
                means[std::size_t(y / block * columns + x / block)] += qGreen(line[x]);
        }
        for (int& mean : means)
            mean /= block * block;
        bool changed = previous.size() != means.size();
        for (std::size_t i = 0; !changed && i < means.size(); ++i)
            changed = std::abs(means[i] - previous[i]) >= leastChange;
        distinct += changed ? 1 : 0;
        previous = std::move(means);
    });
    return distinct;
}

// The movie's frame times against a timeline of one frame every `period`.
Figures measureMovie(Figures figures, const QString& path, std::chrono::microseconds period)
{
    const double periodSeconds = std::chrono::duration<double>(period).count();
    const std::vector<double> times = tarnvik::testing::MovieProbe::videoFrameTimes(path);
    figures.frames = int(times.size());
    if (!times.empty())
        figures.recordedSeconds = times.back() - times.front() + periodSeconds;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double interval = times[i] - times[i - 1];
        figures.lateFrames += interval > lateIntervalSeconds ? 1 : 0;
        figures.missingFrames += std::max(0, int(std::lround(interval / periodSeconds)) - 1);
    }
    figures.distinctFrames = distinctFrames(path);
    figures.bytes = QFileInfo(path).size();
    figures.hasSound = tarnvik::testing::MovieProbe::summarize(path).audio.has_value();
    return figures;
}

// Turns the event loop, asleep between events, for `seconds` or until `condition` holds (asked every
// 10 ms): a loop that only polled would count a processor's worth of waiting as ours.
bool wait(
    int seconds, const std::function<bool()>& condition = [] { return false; })
{
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(seconds), &loop, &QEventLoop::quit);
    QTimer asking;
    QObject::connect(&asking, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    asking.start(10);
    if (!condition())
        loop.exec();
    return condition();
}

// What this process spends waiting as long as a recording runs, with no recording: its event loop and
// the test sound server's streams, which are no part of a recording's cost.
double idleCpuSeconds(int seconds)
{
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    wait(seconds);
    return cpuSeconds(RUSAGE_SELF) - cpuBefore;
}

// The configuration of a user's recording of the whole main display with the microphone.
app::ScreenRecorderConfiguration wholeDisplay(const QString& path)
{
    app::ScreenRecorderConfiguration configuration {QUrl::fromLocalFile(path)};
    const auto display = platform::integration().displayList()->mainDisplay();
    configuration.size = display->frame().size();
    configuration.microphone =
        platform::CaptureDevice {PrivateSoundServer::microphone, PrivateSoundServer::microphone};
    return configuration;
}

// The encoder settings the engine chose for a movie: those for its frame size.
platform::VideoTrackSettings trackSettingsOf(const QString& path)
{
    const auto video = tarnvik::testing::MovieProbe::summarize(path).video;
    if (!video)
        throw std::runtime_error("our movie has no picture");
    return platform::VideoTrackSettings::forFrameSize(QSize(video->width, video->height));
}

// Ours as a user's recording runs: the recording engine over the whole main display, with the
// microphone.
Figures recordOurs(const app::ScreenRecorderConfiguration& configuration, int seconds)
{
    const double idle = idleCpuSeconds(seconds);
    auto events = std::make_shared<tarnvik::testing::EngineEvents>();
    auto engine = std::make_shared<app::ScreenRecorderEngine>(configuration);
    engine->setDelegate(events);

    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    engine->startRecording();
    wait(20, [&] { return !events->events.isEmpty(); });
    if (events->events != QStringList {QStringLiteral("start")})
        throw std::runtime_error("our recording did not start");
    wait(seconds);
    engine->stopRecording();
    wait(60, [&] { return events->hasEnded(); });
    if (events->events != QStringList({QStringLiteral("start"), QStringLiteral("finish")}))
        throw std::runtime_error("our recording failed");
    const QString path = configuration.url().toLocalFile();
    Figures figures;
    figures.name = QStringLiteral("ours (engine, %1)").arg(trackSettingsOf(path).x264Preset);
    figures.cpuSeconds = cpuSeconds(RUSAGE_SELF) - cpuBefore - idle;
    std::printf("  ours: %.2f s CPU of the process while idle for as long, left out\n", idle);
    return measureMovie(figures, path, configuration.minFrameDuration());
}

// The last counts of frames ffmpeg duplicated and dropped in its progress report ("dup_frames=N").
FfmpegCounts ffmpegCounts(const QByteArray& progress)
{
    FfmpegCounts counts;
    for (const QByteArray& line : progress.split('\n')) {
        if (line.startsWith("dup_frames="))
            counts.duplicated = line.mid(11).trimmed().toInt();
        else if (line.startsWith("drop_frames="))
            counts.dropped = line.mid(12).trimmed().toInt();
    }
    return counts;
}

// ffmpeg with what our movies have: H.264 at 4:2:0 with the encoder settings our movie got, at our
// frame rate, and AAC from the same microphone.
Figures recordFfmpeg(const QString& path, int seconds, QSize size, const platform::VideoTrackSettings& track,
    std::chrono::microseconds period)
{
    const platform::AudioTrackSettings sound;
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {"-hide_banner", "-loglevel", "error", "-nostdin", "-progress", "pipe:1", "-f", "x11grab",
            "-framerate", QString::number(std::chrono::seconds(1) / period), "-video_size",
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), "-i",
            qEnvironmentVariable("DISPLAY"), "-f", "pulse", "-i", PrivateSoundServer::microphone, "-t",
            QString::number(seconds), "-c:v", "libx264", "-preset", track.x264Preset, "-crf",
            QString::number(track.constantRateFactor), "-bf", "0", "-g",
            QString::number(track.keyFrameInterval), "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac",
            QString::number(sound.channelCount), "-ar", QString::number(sound.sampleRate), "-b:a",
            QString::number(sound.bitRate), "-y", path});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg's recording failed");
    Figures figures;
    figures.name = QStringLiteral("ffmpeg -f x11grab (%1)").arg(track.x264Preset);
    figures.cpuSeconds = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    figures.ffmpegCounts = ffmpegCounts(ffmpeg.readAllStandardOutput());
    return measureMovie(figures, path, period);
}

void print(const Figures& figures)
{
    const double seconds = figures.recordedSeconds;
    std::printf(
        "%-28s %7.2f s CPU (%5.1f %% of a core)  %6.2f s recorded: %6.2f fps written (%6.2f distinct)  "
        "%s  %7.2f MB\n",
        qPrintable(figures.name), figures.cpuSeconds, 100 * figures.cpuSeconds / seconds, seconds,
        figures.frames / seconds, figures.distinctFrames / seconds,
        figures.hasSound ? "with sound" : "NO SOUND", double(figures.bytes) / 1e6);
    std::printf("%-28s %d late (over %.0f ms after the one before), %d missing from the timeline, "
                "%d repeated pictures",
        "", figures.lateFrames, lateIntervalSeconds * 1000, figures.missingFrames,
        figures.frames - figures.distinctFrames);
    if (figures.ffmpegCounts)
        std::printf("; ffmpeg duplicated %d and dropped %d", figures.ffmpegCounts->duplicated,
            figures.ffmpegCounts->dropped);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QCommandLineParser options;
    options.addOptions({{"seconds", "length of each recording", "N", "20"},
        {"content", "video, fullscreen-video or document", "KIND", "video"},
        {"keep", "keep the movies in", "DIR"},
        {"show-document", "only show the page of text (the program runs itself so)"}});
    options.process(application);
    const int seconds = options.value("seconds").toInt();
    const auto display = platform::integration().displayList()->mainDisplay();
    if (!display) {
        std::fprintf(stderr, "no display to record\n");
        return 1;
    }

    // The page of text is shown by a process of its own, so that its drawing is not counted as ours.
    if (options.isSet("show-document")) {
        DocumentWindow document;
        document.setGeometry(display->pixelFrame);
        document.show();
        return application.exec();
    }
    PrivateSoundServer server;
    if (!server.waitUntilRealTime()) {
        std::fprintf(stderr, "the sound server does not run in real time\n");
        return 1;
    }
    QProcess player;
    if (options.value("content") == "document") {
        player.start(QCoreApplication::applicationFilePath(), {"--show-document"});
    } else {
        const QSize size =
            options.value("content") == "fullscreen-video" ? display->pixelFrame.size() : QSize(1280, 720);
        player.start(QStringLiteral("ffplay"),
            {"-loglevel", "quiet", "-f", "lavfi", "-i",
                QStringLiteral("testsrc2=s=%1x%2:r=30").arg(size.width()).arg(size.height()), "-an",
                "-noborder", "-left", "100", "-top", "100"});
    }
    wait(2); // the player's start-up

    QTemporaryDir scratch;
    const QString folder = options.isSet("keep") ? options.value("keep") : scratch.path();
    QDir().mkpath(folder);
    const QString ours = QDir(folder).filePath(QStringLiteral("ours.mp4"));
    const QString theirs = QDir(folder).filePath(QStringLiteral("ffmpeg.mp4"));
    QFile::remove(ours);
    std::printf("Recording %s (%dx%d) for %d s twice, with the microphone, content %s\n",
        qPrintable(qEnvironmentVariable("DISPLAY")), display->pixelFrame.width(),
        display->pixelFrame.height(), seconds, qPrintable(options.value("content")));
    try {
        const app::ScreenRecorderConfiguration configuration = wholeDisplay(ours);
        const Figures ourFigures = recordOurs(configuration, seconds);
        print(ourFigures);
        const Figures ffmpegFigures = recordFfmpeg(theirs, seconds, display->pixelFrame.size(),
            trackSettingsOf(ours), configuration.minFrameDuration());
        print(ffmpegFigures);
        std::printf("ours / ffmpeg: CPU %.2f, size %.2f\n", ourFigures.cpuSeconds / ffmpegFigures.cpuSeconds,
            double(ourFigures.bytes) / double(ffmpegFigures.bytes));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    if (player.state() == QProcess::Running) {
        player.terminate();
        player.waitForFinished(5000);
    }
    return 0;
}
