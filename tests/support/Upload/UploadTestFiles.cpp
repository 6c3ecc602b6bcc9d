#include "tests/support/Upload/UploadTestFiles.h"

#include "Platform/Media/GifEncoder.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <vector>

namespace tarnvik::testing {

QUrl UploadTestFiles::recording(const QString& name, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(quint32(qHash(name)));
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    file.write(bytes);
    return QUrl::fromLocalFile(file.fileName());
}

QUrl UploadTestFiles::movie(const QString& name, double seconds)
{
    QProcess ffmpeg;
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
    const platform::GifEncoderSettings settings {16, 9, 80, true, 0};
    platform::GifEncoder* encoder = platform::gifEncoderCreate(&settings);
    EXPECT_EQ(platform::gifEncoderSetFileOutput(encoder, file.toUtf8().constData()), platform::gifEncoderOk);
    for (std::uint32_t frame = 0; frame < 2; ++frame) {
        const std::vector<std::uint32_t> pixels(16 * 9, frame == 0 ? 0x00ff0000u : 0x000000ffu);
        EXPECT_EQ(platform::gifEncoderAddArgbFrame(encoder, frame, 16, 16 * 4, 9,
                      reinterpret_cast<const std::uint8_t*>(pixels.data()), frame * 0.5),
            platform::gifEncoderOk);
    }
    EXPECT_EQ(platform::gifEncoderFinish(encoder), platform::gifEncoderOk);
    return QUrl::fromLocalFile(file);
}

} // namespace tarnvik::testing
