// Records the X screen with our pipeline (X11 screen input → capture session → movie writer) and, in
// the same run, with `ffmpeg -f x11grab … -c:v libx264` at the same preset and quality, and prints the
// CPU time, frame rate, dropped frames and file size of both. Run it in the test environment:
//
//   taskset -c 0,1 scripts/test-env build/dev/bench/Recording/RecordingBenchmark [options]
//     --seconds N            length of each recording (20)
//     --preset NAME          x264 preset of both (our default)
//     --content video|fullscreen-video|document
//                            what the screen shows: FFmpeg's moving test picture in a 1280x720
//                            window, the same over the whole screen, or a page of text of which one
//                            line is being typed (video)
//     --keep DIR             keep the movies in DIR

#include "CpuTime.h"
#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/DataOutput.h"
#include "Platform/Media/MovieWriter.h"
#include "Platform/Media/SharedSerialQueue.h"
#include "Platform/Screen/ScreenCapture.h"
#include "Platform/Screen/X11ScreenInput.h"
#include "tests/support/Media/MovieProbe.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>

using namespace tarnvik;
using tarnvik::bench::cpuSeconds;

namespace {

struct Figures {
    QString name;
    double cpuSeconds = 0;
    int frames = 0; // in the file
    int dropped = 0; // captured or due, but not in the file
    int duplicated = 0; // in the file twice (FFmpeg's constant frame rate fills gaps so)
    double seconds = 0;
    qint64 bytes = 0;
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

// Our pipeline: the same screen input, session, data output and movie writer the movie recorder uses.
class WriterFeed final : public platform::SampleBufferDelegate {
public:
    explicit WriterFeed(
        std::shared_ptr<platform::MovieWriter> writer, std::shared_ptr<platform::MovieWriterInput> input)
        : m_writer(std::move(writer)), m_input(std::move(input))
    {
    }

    void captureOutput(platform::DataOutput&, const platform::SampleBuffer& sample) override
    {
        if (m_writer->status() == util::AssetWriterStatus::unknown) {
            m_writer->startWriting();
            m_writer->startSession(sample.ptsUs());
        }
        if (!m_input->isReadyForMoreMediaData() || !m_input->append(sample))
            ++refused;
    }
    void captureOutputDidDrop(platform::DataOutput&, const platform::SampleBuffer&) override { }

    std::atomic<int> refused = 0;

private:
    std::shared_ptr<platform::MovieWriter> m_writer;
    std::shared_ptr<platform::MovieWriterInput> m_input;
};

Figures recordOurs(const QString& path, const QString& preset, int seconds)
{
    const auto display = platform::ScreenCapture::displayList()->mainDisplay();
    auto input = std::make_shared<platform::X11ScreenInput>(*display);
    input->setCapturesCursor(true);
    const QSize size = display->pixelFrame.size();
    platform::VideoTrackSettings track;
    track.width = size.width() & ~1;
    track.height = size.height() & ~1;
    if (!preset.isEmpty())
        track.x264Preset = preset;
    auto writer = std::make_shared<platform::MovieWriter>(path);
    auto writerInput = platform::MovieWriterInput::video(track);
    writer->add(writerInput);
    auto feed = std::make_shared<WriterFeed>(writer, writerInput);
    auto output = std::make_shared<platform::VideoDataOutput>();
    output->setAlwaysDiscardsLateVideoFrames(false);
    auto queue = platform::makeSharedSerialQueue(QStringLiteral("com.tarnvik.desktop.bench-output"));
    output->setSampleBufferDelegate(feed, queue);
    platform::CaptureSession session;
    session.addInput(input);
    session.addOutput(output);

    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer elapsed;
    elapsed.start();
    session.startRunning();
    QTest::qWait(seconds * 1000);
    session.stopRunning();
    queue->sync([] {});
    writerInput->markAsFinished();
    std::atomic<bool> done = false;
    writer->finishWriting([&] { done = true; });
    while (!done)
        QTest::qWait(10);
    Figures figures;
    figures.name = QStringLiteral("ours (x11 shm, libyuv, %1)").arg(track.x264Preset);
    figures.cpuSeconds = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    figures.seconds = seconds;
    figures.frames = int(tarnvik::testing::MovieProbe::videoFrameTimes(path).size());
    figures.dropped = input->droppedFrameCount() + feed->refused;
    std::printf("  ours: %d frames late, %d with the pipeline full, %d refused by the writer\n",
        input->lateFrameCount(), input->droppedFrameCount() - input->lateFrameCount(), int(feed->refused));
    figures.bytes = QFileInfo(path).size();
    return figures;
}

Figures recordFfmpeg(const QString& path, const QString& preset, int seconds, QSize size)
{
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {"-hide_banner", "-nostdin", "-f", "x11grab", "-framerate", "30", "-video_size",
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), "-i",
            qEnvironmentVariable("DISPLAY"), "-t", QString::number(seconds), "-c:v", "libx264", "-preset",
            preset, "-crf", "23", "-bf", "0", "-g", "30", "-y", path});
    ffmpeg.waitForFinished(-1);
    const QString log = QString::fromUtf8(ffmpeg.readAll());
    Figures figures;
    figures.name = QStringLiteral("ffmpeg -f x11grab (%1)").arg(preset);
    figures.cpuSeconds = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    figures.seconds = seconds;
    figures.frames = int(tarnvik::testing::MovieProbe::videoFrameTimes(path).size());
    // The last progress line has the totals: "... dup=65 drop=63 speed=...".
    const auto last = [&log](const QString& key) {
        int value = 0;
        QRegularExpressionMatchIterator matches =
            QRegularExpression(key + QStringLiteral("=\\s*(\\d+)")).globalMatch(log);
        while (matches.hasNext())
            value = matches.next().captured(1).toInt();
        return value;
    };
    figures.dropped = last(QStringLiteral("drop"));
    figures.duplicated = last(QStringLiteral("dup"));
    figures.bytes = QFileInfo(path).size();
    return figures;
}

void print(const Figures& figures)
{
    std::printf("%-34s %7.2f s CPU (%5.1f %% of a core)  %6.2f fps (%6.2f distinct)  %4d dropped  %4d "
                "doubled  %7.2f MB\n",
        qPrintable(figures.name), figures.cpuSeconds, 100 * figures.cpuSeconds / figures.seconds,
        figures.frames / figures.seconds, (figures.frames - figures.duplicated) / figures.seconds,
        figures.dropped, figures.duplicated, double(figures.bytes) / 1e6);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QCommandLineParser options;
    options.addOptions({{"seconds", "length of each recording", "N", "20"}, {"preset", "x264 preset", "NAME"},
        {"content", "video, fullscreen-video or document", "KIND", "video"},
        {"keep", "keep the movies in", "DIR"},
        {"show-document", "only show the page of text (the program runs itself so)"}});
    options.process(application);
    const int seconds = options.value("seconds").toInt();
    const QString preset = options.value("preset").isEmpty() ? platform::VideoTrackSettings().x264Preset
                                                             : options.value("preset");
    const auto display = platform::ScreenCapture::displayList()->mainDisplay();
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
    QTest::qWait(2000);

    QTemporaryDir scratch;
    const QString folder = options.isSet("keep") ? options.value("keep") : scratch.path();
    QDir().mkpath(folder);
    const QString ours = QDir(folder).filePath(QStringLiteral("ours-%1.mp4").arg(preset));
    const QString theirs = QDir(folder).filePath(QStringLiteral("ffmpeg-%1.mp4").arg(preset));
    QFile::remove(ours);
    std::printf("Recording %s (%dx%d) for %d s twice, content %s\n",
        qPrintable(qEnvironmentVariable("DISPLAY")), display->pixelFrame.width(),
        display->pixelFrame.height(), seconds, qPrintable(options.value("content")));
    const Figures ourFigures = recordOurs(ours, preset, seconds);
    print(ourFigures);
    const Figures ffmpegFigures = recordFfmpeg(theirs, preset, seconds, display->pixelFrame.size());
    print(ffmpegFigures);
    std::printf("ours / ffmpeg: CPU %.2f, size %.2f\n", ourFigures.cpuSeconds / ffmpegFigures.cpuSeconds,
        double(ourFigures.bytes) / double(ffmpegFigures.bytes));

    if (player.state() == QProcess::Running) {
        player.terminate();
        player.waitForFinished(5000);
    }
    return 0;
}
