/*
 * These tests drive the GIF encoder's C-style calls in the order it needs: create from settings,
 * set the file output once, add numbered frames in blue-green-red-unused byte order with
 * presentation times, then finish. The fixture creates encoders and encodes one repeated frame
 * into a temporary folder. GifStructure parses the written file, so the tests can check the canvas
 * size, the loop extension, the image count, the delays, where each frame ends, and the trailer.
 * Other tests cover refusal of existing files and missing folders, full or read-only disks, a size
 * limit reached partway through the frames, bad arguments, and calls out of order.
 */
#include "Platform/Gif/GifEncoder.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/Media/GifStructure.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

using namespace tarnvik::platform;
using tarnvik::testing::GifStructure;

namespace {

// Frames of one colour in the capture's byte order (blue, green, red, unused).
struct Frame {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> pixels;

    // The fourth byte of each pixel is left at the 0 that the vector was filled with.
    Frame(std::uint32_t width, std::uint32_t height, std::uint8_t red = 200, std::uint8_t green = 60,
        std::uint8_t blue = 30)
        : width(width), height(height), pixels(std::size_t(width) * height * 4)
    {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = blue;
            pixels[i + 1] = green;
            pixels[i + 2] = red;
        }
    }
};

class GifEncoderTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("animation.gif")) const
    {
        return m_folder.filePath(name);
    }

    // It uses EXPECT rather than ASSERT because the function returns a value. A null encoder is
    // recorded as a failure but is still returned.
    GifEncoder* create(std::uint32_t width, std::uint32_t height, std::int16_t repeat = 0)
    {
        const GifEncoderSettings settings {width, height, 90, false, repeat};
        GifEncoder* encoder = gifEncoderCreate(&settings);
        EXPECT_NE(encoder, nullptr);
        return encoder;
    }

    // Every call writes to the same default path, so a second encode in one test needs the earlier
    // file removed first. Frame numbers are the indices into times. The row stride comes from the
    // source frame rather than the GIF size, so the source may be larger than the canvas.
    GifStructure encode(std::uint32_t width, std::uint32_t height, const Frame& frame,
        const std::vector<double>& times, std::int16_t repeat = 0)
    {
        GifEncoder* encoder = create(width, height, repeat);
        EXPECT_EQ(gifEncoderSetFileOutput(encoder, path().toUtf8().constData()), gifEncoderOk);
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_EQ(gifEncoderAddArgbFrame(encoder, std::uint32_t(i), frame.width, frame.width * 4,
                          frame.height, frame.pixels.data(), times[i]),
                gifEncoderOk);
        EXPECT_EQ(gifEncoderFinish(encoder), gifEncoderOk);
        return GifStructure::read(path());
    }

    // The folder and every file in it are deleted when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST_F(GifEncoderTest, WritesALoopingGifWhoseDelaysComeFromThePresentationTimes)
{
    std::vector<double> times;
    for (int i = 0; i < 20; ++i)
        times.push_back(double(i) / 10);

    const GifStructure gif = encode(800, 450, Frame(800, 450), times);

    EXPECT_EQ(gif.canvasSize, QSize(800, 450));
    EXPECT_EQ(gif.loopCount, 0);
    EXPECT_EQ(gif.imageCount, 20);
    // Times 0.1 s apart give 10 centiseconds per frame, and the last frame repeats the delay
    // before it.
    EXPECT_EQ(gif.delaysCentiseconds, std::vector<int>(20, 10));
    EXPECT_TRUE(gif.hasTrailer);
}

// With frames 1/30 s apart, each presentation time is rounded to centiseconds and the delays are
// the differences. This yields delays of 3 or 4 that add up to 100 over 30 frames; rounding each
// 3.33 delay on its own would give 90.
TEST_F(GifEncoderTest, RoundsDelaysOnTheTimeLineSoThatTheyNeverDrift)
{
    std::vector<double> times;
    for (int i = 0; i < 31; ++i)
        times.push_back(double(i) / 30);

    const GifStructure gif = encode(64, 48, Frame(64, 48), times);

    ASSERT_EQ(gif.delaysCentiseconds.size(), 31u);
    for (int delay : gif.delaysCentiseconds)
        EXPECT_TRUE(delay == 3 || delay == 4) << delay;
    // The first 30 delays span exactly the first second; the last frame repeats the one before.
    EXPECT_EQ(std::accumulate(gif.delaysCentiseconds.begin(), gif.delaysCentiseconds.end() - 1, 0), 100);
}

TEST_F(GifEncoderTest, KeepsDelaysOfAtLeastTwoCentiseconds)
{
    // 0 to 0.001 s rounds to 0 centiseconds and is raised to 2. 0.001 to 0.5 s gives 50, and the
    // last frame repeats that 50.
    const GifStructure gif = encode(16, 16, Frame(16, 16), {0.0, 0.001, 0.5});

    EXPECT_EQ(gif.delaysCentiseconds, std::vector<int>({2, 50, 50}));
}

TEST_F(GifEncoderTest, ScalesLargerFramesDownToTheGif)
{
    // A 1600×1200 source is scaled to a quarter to fit the 400×300 canvas, keeping its aspect.
    const GifStructure gif = encode(400, 300, Frame(1600, 1200), {0.0, 0.1});

    EXPECT_EQ(gif.canvasSize, QSize(400, 300));
    EXPECT_EQ(gif.imageCount, 2);
}

TEST_F(GifEncoderTest, TheRepeatCountBecomesTheLoopExtension)
{
    struct Case {
        const char* name;
        std::int16_t repeat;
        std::optional<int> loopCount;
    };
    // A repeat of 0 loops forever, so the loop count is 0. A positive repeat is written as it is,
    // and -1 writes no loop extension.
    const Case cases[] = {
        {"forever", 0, 0},
        {"three more times", 3, 3},
        {"once", -1, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The file from the previous row must go, because the encoder does not replace an existing
        // file.
        QFile::remove(path());
        EXPECT_EQ(encode(16, 16, Frame(16, 16), {0.0, 0.1}, row.repeat).loopCount, row.loopCount);
    }
}

TEST_F(GifEncoderTest, NeverReplacesAFileAndNeedsItsFolder)
{
    QFile existing(path(QStringLiteral("taken.gif")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("someone's file");
    existing.close();

    struct Case {
        const char* name;
        QString path;
        GifEncoderStatus status;
    };
    const Case cases[] = {
        {"an existing file", path(QStringLiteral("taken.gif")), gifEncoderFileExists},
        {"a missing folder", path(QStringLiteral("missing/animation.gif")), gifEncoderBadPath},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GifEncoder* encoder = create(16, 16);
        EXPECT_EQ(gifEncoderSetFileOutput(encoder, row.path.toUtf8().constData()), row.status);
        // No file output was accepted, so finishing is out of order.
        EXPECT_EQ(gifEncoderFinish(encoder), gifEncoderInvalidState);
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    // The existing file keeps its content.
    EXPECT_EQ(existing.readAll(), "someone's file");
}

TEST_F(GifEncoderTest, RefusesAReadOnlyOrNearlyFullDiskBeforeItMakesAFile)
{
    if (!tarnvik::testing::SmallDisk::canMount())
        GTEST_SKIP() << "mounting a small disk is not allowed here";
    tarnvik::testing::SmallDisk nearlyFull(3 << 20);
    tarnvik::testing::SmallDisk readOnly(3 << 20);
    ASSERT_TRUE(nearlyFull.isMounted()) << nearlyFull.problem().toStdString();
    ASSERT_TRUE(readOnly.makeReadOnly()) << readOnly.problem().toStdString();

    for (const auto& [disk, status] :
        {std::pair {&nearlyFull, gifEncoderNoSpace}, {&readOnly, gifEncoderReadOnly}}) {
        SCOPED_TRACE(gifEncoderStatusText(status));
        GifEncoder* encoder = create(16, 16);
        EXPECT_EQ(
            gifEncoderSetFileOutput(encoder, disk->filePath("animation.gif").toUtf8().constData()), status);
        EXPECT_EQ(gifEncoderFinish(encoder), gifEncoderInvalidState);
        // The folder must still be empty, which shows that the refusal came before any file was
        // created.
        EXPECT_TRUE(QDir(disk->path()).isEmpty());
    }
}

TEST_F(GifEncoderTest, AFileThatCannotGrowFailsEveryLaterFrameAndKeepsWholeFramesWithTheirEndMark)
{
    // Frames of changing colours, so that each one adds to the file.
    const auto add = [](GifEncoder* encoder, std::uint32_t number) {
        // Red rises by 12 and green falls by 9 with each number, so no frame matches the one
        // before it.
        const Frame frame(64, 64, std::uint8_t(number * 12), std::uint8_t(255 - number * 9), 90);
        return gifEncoderAddArgbFrame(encoder, number, 64, 256, 64, frame.pixels.data(), number / 10.0);
    };
    constexpr std::uint32_t frameCount = 20;
    constexpr int lastFrameThatFits = 10;
    // The same frames without a limit first, to learn where each one ends in the file.
    GifEncoder* unlimited = create(64, 64);
    ASSERT_EQ(gifEncoderSetFileOutput(unlimited, path(QStringLiteral("whole.gif")).toUtf8().constData()),
        gifEncoderOk);
    for (std::uint32_t number = 0; number < frameCount; ++number)
        ASSERT_EQ(add(unlimited, number), gifEncoderOk);
    ASSERT_EQ(gifEncoderFinish(unlimited), gifEncoderOk);
    // imageEnds holds the byte offset at which each frame ends. The size limit below is placed
    // relative to the end of frame 10.
    const std::vector<qsizetype> frameEnds = GifStructure::read(path(QStringLiteral("whole.gif"))).imageEnds;
    ASSERT_EQ(frameEnds.size(), frameCount);

    struct Case {
        const char* name;
        qsizetype room; // past the end of the last frame that fits
        int framesKept;
    };
    // Frames 0 to 10 are eleven images. When half of frame 11 may be written, the cut-off frame 11
    // is dropped and those eleven remain.
    const qsizetype nextFrameSize = frameEnds[lastFrameThatFits + 1] - frameEnds[lastFrameThatFits];
    for (const Case& test : {Case {"the next frame fits in part", nextFrameSize / 2, lastFrameThatFits + 1},
             // The file ends where a frame does: that frame gives way to the end mark.
             Case {"no room for the end mark", 0, lastFrameThatFits}}) {
        SCOPED_TRACE(test.name);
        const QString file = path(QStringLiteral("limited-%1.gif").arg(test.room));
        GifEncoder* encoder = create(64, 64);
        ASSERT_EQ(gifEncoderSetFileOutput(encoder, file.toUtf8().constData()), gifEncoderOk);
        {
            // The limit is held only inside this block, which covers every added frame and the
            // finish.
            const tarnvik::testing::FileSizeLimit limit(
                std::uint64_t(frameEnds[lastFrameThatFits] + test.room));
            ASSERT_TRUE(limit.isSet());
            GifEncoderStatus status = gifEncoderOk;
            std::uint32_t number = 0;
            // The frames are written on threads of the encoder's: the failure reaches a later frame.
            while (number < 500 && status == gifEncoderOk)
                status = add(encoder, number++);
            EXPECT_EQ(status, gifEncoderFileTooLarge);
            EXPECT_EQ(add(encoder, number++), gifEncoderFileTooLarge) << "every later frame fails alike";
            // Finishing reports the same failure, yet the file read below still has its trailer.
            EXPECT_EQ(gifEncoderFinish(encoder), gifEncoderFileTooLarge);
        }

        const GifStructure gif = GifStructure::read(file);
        EXPECT_EQ(gif.imageCount, test.framesKept);
        EXPECT_TRUE(gif.hasTrailer);
        EXPECT_EQ(gif.canvasSize, QSize(64, 64));
    }
}

TEST_F(GifEncoderTest, RefusesBadArgumentsAndCallsOutOfOrder)
{
    const GifEncoderSettings zeroWidth {0, 10, 90, false, 0};
    EXPECT_EQ(gifEncoderCreate(&zeroWidth), nullptr);
    const GifEncoderSettings tooWide {70000, 10, 90, false, 0};
    // 70000 is too large for the 16-bit width field of a GIF.
    EXPECT_EQ(gifEncoderCreate(&tooWide), nullptr);
    EXPECT_EQ(gifEncoderCreate(nullptr), nullptr);
    EXPECT_EQ(gifEncoderFinish(nullptr), gifEncoderInvalidArgument);
    EXPECT_EQ(gifEncoderSetFileOutput(nullptr, "x.gif"), gifEncoderInvalidArgument);

    const Frame frame(16, 16);
    GifEncoder* encoder = create(16, 16);
    // The stride of 64 is 16 pixels of 4 bytes each, and the call fails only because no file is
    // set yet.
    EXPECT_EQ(gifEncoderAddArgbFrame(encoder, 0, 16, 64, 16, frame.pixels.data(), 0), gifEncoderInvalidState)
        << "a frame before the file";
    EXPECT_EQ(gifEncoderSetFileOutput(encoder, nullptr), gifEncoderInvalidArgument);
    ASSERT_EQ(gifEncoderSetFileOutput(encoder, path().toUtf8().constData()), gifEncoderOk);
    EXPECT_EQ(gifEncoderSetFileOutput(encoder, path(QStringLiteral("second.gif")).toUtf8().constData()),
        gifEncoderInvalidState);
    // A stride of 60 holds only 15 pixels.
    EXPECT_EQ(
        gifEncoderAddArgbFrame(encoder, 0, 16, 60, 16, frame.pixels.data(), 0), gifEncoderInvalidArgument)
        << "rows shorter than the width";
    EXPECT_EQ(gifEncoderAddArgbFrame(encoder, 0, 16, 64, 16, nullptr, 0), gifEncoderInvalidArgument);
    EXPECT_EQ(gifEncoderAddArgbFrame(encoder, 0, 16, 64, 16, frame.pixels.data(), 0), gifEncoderOk);
    EXPECT_EQ(
        gifEncoderAddArgbFrame(encoder, 0, 16, 64, 16, frame.pixels.data(), 0.1), gifEncoderInvalidArgument)
        << "a frame number used before";
    // Frame numbers need not be consecutive: 1 is skipped, and the file holds the two frames that
    // were accepted.
    EXPECT_EQ(gifEncoderAddArgbFrame(encoder, 2, 16, 64, 16, frame.pixels.data(), 0.2), gifEncoderOk);
    EXPECT_EQ(gifEncoderFinish(encoder), gifEncoderOk);
    EXPECT_EQ(GifStructure::read(path()).imageCount, 2);
}

TEST_F(GifEncoderTest, AGifWithoutFramesIsNotKept)
{
    GifEncoder* encoder = create(16, 16);
    ASSERT_EQ(gifEncoderSetFileOutput(encoder, path().toUtf8().constData()), gifEncoderOk);

    EXPECT_EQ(gifEncoderFinish(encoder), gifEncoderNoFrames);
    // Finishing without frames also removes the file that was created when the output was set.
    EXPECT_FALSE(QFile::exists(path()));
}

} // namespace
