/*
 * Writes upload fixtures into the object's temporary folder and returns them as file URLs. Movies
 * come from an ffmpeg child process, either one tiny MP4 frame built once and then padded to an
 * exact size, or a real noisy H.264 clip. GIFs come from the program's own GifEncoder, one ARGB
 * frame at a time. A failing step records a gtest expectation failure and continues, so the file
 * may be missing or incomplete.
 */
#include "tests/support/Upload/UploadTestFiles.h"

#include "Platform/Gif/GifEncoder.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

namespace tarnvik::testing {

namespace {

// One frame of a 16 × 16 movie in MP4, made once by ffmpeg.
const QByteArray& smallestMovie()
{
    // A function-local static, so ffmpeg runs at most once per test program; the temporary folder
    // goes away when the lambda returns, after the bytes are read.
    static const QByteArray movie = [] {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("frame.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("color=c=blue:size=16x16:rate=1"), QStringLiteral("-frames:v"),
                QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), file});
        EXPECT_TRUE(ffmpeg.waitForFinished(60'000) && ffmpeg.exitCode() == 0)
            << ffmpeg.readAllStandardError().toStdString();
        QFile made(file);
        EXPECT_TRUE(made.open(QIODevice::ReadOnly));
        return made.readAll();
    }();
    return movie;
}

} // namespace

QUrl UploadTestFiles::recording(const QString& name, qint64 size)
{
    QByteArray bytes = smallestMovie();
    EXPECT_GE(size, smallestRecording);
    // padding is the size of the free box including its 8-byte header. With a 1000-byte frame and
    // size 4096, padding is 3096: 8 header bytes and 3088 random bytes, 4096 in all. It never
    // falls below 8.
    const qint64 padding = std::max<qint64>(size - bytes.size(), 8);
    const quint32 boxSize = quint32(padding);
    // MP4 box sizes are 32-bit big-endian, followed by the four-letter type.
    for (const int shift : {24, 16, 8, 0})
        bytes.append(char((boxSize >> shift) & 0xff));
    bytes.append("free");
    // Seeding from the name makes equal names give equal bytes and different names differ.
    QRandomGenerator generator(quint32(qHash(name)));
    // Starts at 8 because the header is already counted in padding.
    for (qint64 index = 8; index < padding; ++index)
        bytes.append(char(generator.bounded(256)));
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    file.write(bytes);
    return QUrl::fromLocalFile(file.fileName());
}

QUrl UploadTestFiles::movie(const QString& name, double seconds)
{
    QProcess ffmpeg;
    // A 640 × 360 test source at 30 frames a second with temporal noise, cut to `seconds` and
    // encoded with the fastest x264 preset in yuv420p.
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=size=640x360:rate=30,noise=alls=60:allf=t"), QStringLiteral("-t"),
            QString::number(seconds), QStringLiteral("-c:v"), QStringLiteral("libx264"),
            QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"), path(name)});
    EXPECT_TRUE(ffmpeg.waitForFinished(60'000) && ffmpeg.exitCode() == 0)
        << ffmpeg.readAllStandardError().toStdString();
    return QUrl::fromLocalFile(path(name));
}

QUrl UploadTestFiles::gif(const QString& name)
{
    const QString file = path(name);
    // The same field order as in animatedGif: 16 × 9 pixels and a repeat count of 0.
    const platform::GifEncoderSettings settings {16, 9, 80, true, 0};
    platform::GifEncoder* encoder = platform::gifEncoderCreate(&settings);
    EXPECT_EQ(platform::gifEncoderSetFileOutput(encoder, file.toUtf8().constData()), platform::gifEncoderOk);
    for (std::uint32_t frame = 0; frame < 2; ++frame) {
        // One solid colour per frame, so the two frames differ.
        const std::vector<std::uint32_t> pixels(16 * 9, frame == 0 ? 0x00ff0000u : 0x000000ffu);
        // The arguments are the frame index, a width of 16, a row stride of 64 bytes, a height of
        // 9, the pixels and a time of 0 or 0.5 seconds.
        EXPECT_EQ(platform::gifEncoderAddArgbFrame(encoder, frame, 16, 16 * 4, 9,
                      reinterpret_cast<const std::uint8_t*>(pixels.data()), frame * 0.5),
            platform::gifEncoderOk);
    }
    EXPECT_EQ(platform::gifEncoderFinish(encoder), platform::gifEncoderOk);
    return QUrl::fromLocalFile(file);
}

QUrl UploadTestFiles::animatedGif(
    const QString& name, QSize size, int frames, double frameSeconds, std::int16_t repeat)
{
    const QString file = path(name);
    const auto width = std::uint32_t(size.width());
    const auto height = std::uint32_t(size.height());
    const platform::GifEncoderSettings settings {width, height, 80, true, repeat};
    platform::GifEncoder* encoder = platform::gifEncoderCreate(&settings);
    EXPECT_EQ(platform::gifEncoderSetFileOutput(encoder, file.toUtf8().constData()), platform::gifEncoderOk);
    // One buffer serves every frame; each pixel is written again for each frame.
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int frame = 0; frame < frames; ++frame) {
        // The bar steps evenly across the width. At width 64 and 4 frames it starts at x = 0, 16,
        // 32 and 48, and is width / 8 = 8 pixels wide.
        const std::uint32_t bar = std::uint32_t(frame) * width / std::uint32_t(frames);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                // The diagonal gradient runs red up from 0 and blue down from 255 while green
                // stays at 64. The white bar overrides it.
                const std::uint32_t shade = 255 * (x + y) / (width + height);
                pixels[y * width + x] = x >= bar && x < bar + width / 8
                    ? 0x00ffffffu
                    : (shade << 16) | (64u << 8) | (255 - shade);
            }
        }
        EXPECT_EQ(platform::gifEncoderAddArgbFrame(encoder, std::uint32_t(frame), width, width * 4, height,
                      reinterpret_cast<const std::uint8_t*>(pixels.data()), frame * frameSeconds),
            platform::gifEncoderOk);
    }
    EXPECT_EQ(platform::gifEncoderFinish(encoder), platform::gifEncoderOk);
    return QUrl::fromLocalFile(file);
}

} // namespace tarnvik::testing
