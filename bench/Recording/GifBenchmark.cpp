// Makes the same animated GIF twice from the same frames: with our encoder (libimagequant + cgif, a
// palette per frame) and with FFmpeg's two-pass palettegen/paletteuse, and prints time, size and how
// far the decoded frames are from the source frames.
//
//   build/dev/bench/Recording/GifBenchmark [--frames N] [--size 800x450]

#include "CpuTime.h"
#include "Platform/Gif/GifEncoder.h"
#include "tests/support/Media/MovieProbe.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace tarnvik;
using tarnvik::bench::cpuSeconds;

namespace {

// Succeeds only if the program ran to its end, with no time limit, and exited with code 0; its
// error output is passed through so that ffmpeg's complaints show.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// The mean difference per channel (0 to 255) between a GIF's decoded frames and the source frames.
double meanError(const QString& gif, const QByteArray& source, QSize size)
{
    // Four bytes a pixel as in the bgr0 raw file, so 800x450 gives 1,440,000 bytes a frame.
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 4;
    double total = 0;
    qint64 count = 0;
    int index = 0;
    testing::MovieProbe::decodeVideo(gif, [&](double, const QImage& image) {
        // A decoded frame with no matching source frame is skipped, so reads stay inside `source`.
        if ((index + 1) * frameBytes > source.size())
            return;
        const auto* original = reinterpret_cast<const uchar*>(source.constData() + index * frameBytes);
        for (int y = 0; y < size.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const uchar* pixel =
                    original + (qsizetype(y) * size.width() + x) * 4; // blue, green, red, unused
                // Only the three colour bytes count; the fourth byte of each source pixel is never
                // compared.
                total += std::abs(qBlue(line[x]) - pixel[0]) + std::abs(qGreen(line[x]) - pixel[1])
                    + std::abs(qRed(line[x]) - pixel[2]);
                count += 3;
            }
        }
        ++index;
    });
    // -1 stands for no pixel compared, such as when decoding yields no frame.
    return count ? total / double(count) : -1;
}

void print(const char* name, double wallSeconds, double cpu, int frames, qint64 bytes, double error)
{
    std::printf("%-40s %7.2f s (%5.1f ms/frame), CPU %6.2f s, %8.1f KB, mean error %5.2f of 255\n", name,
        wallSeconds, 1000 * wallSeconds / frames, cpu, double(bytes) / 1024, error);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    // With no options, 30 frames of 800x450 are used.
    options.addOptions({{"frames", "frame count", "N", "30"}, {"size", "frame size", "WxH", "800x450"}});
    options.process(application);
    const int frames = options.value("frames").toInt();
    const QStringList sizeParts = options.value("size").split('x');
    // A missing part of "WxH" gives an empty string and so a size of 0.
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());

    QTemporaryDir folder;
    const QString raw = folder.filePath(QStringLiteral("frames.bgra"));
    // The source frames come from ffmpeg's test picture as raw bgr0, the layout both the encoder
    // call and meanError read.
    if (!run(QStringLiteral("ffmpeg"),
            {"-v", "error", "-f", "lavfi", "-i",
                QStringLiteral("testsrc2=s=%1x%2:r=10").arg(size.width()).arg(size.height()), "-frames:v",
                QString::number(frames), "-pix_fmt", "bgr0", "-f", "rawvideo", raw}))
        return 1;
    QFile rawFile(raw);
    rawFile.open(QIODevice::ReadOnly);
    const QByteArray source = rawFile.readAll();
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 4;
    std::printf(
        "%d frames of FFmpeg's testsrc2 at %dx%d, 10 frames a second\n", frames, size.width(), size.height());

    const QString ours = folder.filePath(QStringLiteral("ours.gif"));
    QElapsedTimer elapsed;
    // Our encoder runs inside this process, so its cost is this process's own CPU time.
    double cpuBefore = cpuSeconds(RUSAGE_SELF);
    elapsed.start();
    const platform::GifEncoderSettings settings {
        std::uint32_t(size.width()), std::uint32_t(size.height()), 90, false, 0};
    platform::GifEncoder* encoder = platform::gifEncoderCreate(&settings);
    platform::gifEncoderSetFileOutput(encoder, ours.toUtf8().constData());
    // Each frame starts `frame * frameBytes` into the raw data, with a row stride of width × 4,
    // and its time is frame / 10 seconds to match the 10 frames a second: frame 15 is at 1.5 s.
    for (int frame = 0; frame < frames; ++frame)
        platform::gifEncoderAddArgbFrame(encoder, std::uint32_t(frame), std::uint32_t(size.width()),
            std::uint32_t(size.width() * 4), std::uint32_t(size.height()),
            reinterpret_cast<const std::uint8_t*>(source.constData() + frame * frameBytes), frame / 10.0);
    // The time is read after finishing, so writing the file is counted.
    const auto status = platform::gifEncoderFinish(encoder);
    const double ourSeconds = double(elapsed.nsecsElapsed()) / 1e9;
    const double ourCpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    if (status != platform::gifEncoderOk) {
        std::fprintf(stderr, "our encoder failed: %s\n", platform::gifEncoderStatusText(status));
        return 1;
    }

    const QString theirs = folder.filePath(QStringLiteral("ffmpeg.gif"));
    // ffmpeg runs as a child process, so its CPU time is read from RUSAGE_CHILDREN, which counts
    // only children that have ended and been waited for; run() waits for it first.
    cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    elapsed.restart();
    // The split filter sends the one input both to palettegen and to paletteuse, so a single
    // ffmpeg run makes the palette and applies it.
    if (!run(QStringLiteral("ffmpeg"),
            {"-v", "error", "-f", "rawvideo", "-pix_fmt", "bgr0", "-s",
                QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), "-r", "10", "-i", raw, "-vf",
                "split[a][b];[a]palettegen[p];[b][p]paletteuse", "-loop", "0", theirs}))
        return 1;
    const double theirSeconds = double(elapsed.nsecsElapsed()) / 1e9;
    const double theirCpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;

    // Both errors are measured after both timings, so decoding counts in neither.
    print("ours (libimagequant + cgif)", ourSeconds, ourCpu, frames, QFileInfo(ours).size(),
        meanError(ours, source, size));
    print("ffmpeg palettegen/paletteuse", theirSeconds, theirCpu, frames, QFileInfo(theirs).size(),
        meanError(theirs, source, size));
    return 0;
}
