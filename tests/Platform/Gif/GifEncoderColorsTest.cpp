/*
 * Encodes ten 1600×900 frames into an 800×450 GIF and decodes the file again to check each frame's
 * colours. Each frame has four coloured quarters and a white square that moves to the right from
 * frame to frame. The pattern builder and the checks share one colour table, so the colours
 * expected are the ones that were written. Each decoded frame must show every quarter's colour,
 * the square at half its source position, and no white left where the square was one frame
 * earlier.
 */
#include "Platform/Gif/GifEncoder.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

using namespace tarnvik::platform;
using tarnvik::testing::colorDistance;
using tarnvik::testing::meanColor;
using tarnvik::testing::MovieProbe;

namespace {

// The order follows the index computed in pattern: top left, top right, bottom left, bottom right.
const QColor quarterColors[4] = {
    QColor(220, 40, 40), QColor(40, 200, 60), QColor(40, 80, 220), QColor(230, 210, 40)};

// Four coloured quarters and a white square whose left edge moves with the frame number, in the
// capture's byte order (blue, green, red, then a byte that is 0, not alpha).
std::vector<std::uint8_t> pattern(int width, int height, int squareLeft)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    const int side = height / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The index adds 2 for the lower half and 1 for the right half: x = 1000, y = 100 on
            // 1600×900 gives 1, the green top-right quarter.
            QColor color = quarterColors[(y >= height / 2) * 2 + (x >= width / 2)];
            // The square has a side of height / 4 and is centred on the middle row: for a height
            // of 900 the side is 225 and it covers rows 338 to 561.
            if (x >= squareLeft && x < squareLeft + side && y >= height / 2 - side / 2
                && y < height / 2 + side / 2)
                color = Qt::white;
            std::uint8_t* pixel = &pixels[(std::size_t(y) * width + x) * 4];
            pixel[0] = std::uint8_t(color.blue());
            pixel[1] = std::uint8_t(color.green());
            pixel[2] = std::uint8_t(color.red());
            pixel[3] = 0;
        }
    }
    return pixels;
}

TEST(GifEncoderColorsTest, DecodedFramesShowTheSourceColoursAndTheMovingSquare)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pattern.gif"));
    constexpr int width = 1600;
    constexpr int height = 900; // scaled by half to the GIF's 800 × 450
    const GifEncoderSettings settings {800, 450, 90, false, 0};
    GifEncoder* encoder = gifEncoderCreate(&settings);
    ASSERT_EQ(gifEncoderSetFileOutput(encoder, path.toUtf8().constData()), gifEncoderOk);
    for (std::uint32_t frame = 0; frame < 10; ++frame) {
        // The square moves 120 source pixels per frame, so in frame 9 it starts at 1180 and ends
        // at 1405, still inside the width.
        const auto pixels = pattern(width, height, 100 + int(frame) * 120);
        ASSERT_EQ(
            gifEncoderAddArgbFrame(encoder, frame, width, width * 4, height, pixels.data(), frame / 10.0),
            gifEncoderOk);
    }
    ASSERT_EQ(gifEncoderFinish(encoder), gifEncoderOk);

    int frame = 0;
    MovieProbe::decodeVideo(path, [&](double, const QImage& image) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(image.size(), QSize(800, 450));
        // Quarter centres, away from the square.
        EXPECT_LE(colorDistance(meanColor(image, QRect(150, 60, 100, 40)), quarterColors[0]), 12);
        EXPECT_LE(colorDistance(meanColor(image, QRect(550, 60, 100, 40)), quarterColors[1]), 12);
        EXPECT_LE(colorDistance(meanColor(image, QRect(150, 350, 100, 40)), quarterColors[2]), 12);
        EXPECT_LE(colorDistance(meanColor(image, QRect(550, 350, 100, 40)), quarterColors[3]), 12);
        // The square, at half its source position and size, and nothing of it left where it was.
        const int squareLeft = (100 + frame * 120) / 2;
        EXPECT_LE(colorDistance(meanColor(image, QRect(squareLeft + 10, 215, 36, 20)), Qt::white), 12);
        if (frame > 0) {
            const int formerLeft = (100 + (frame - 1) * 120) / 2;
            // The square has moved 60 pixels to the right since the last frame, so this box is
            // clear of it. Its colour must be far from white, showing that the old square was
            // fully replaced.
            EXPECT_GT(colorDistance(meanColor(image, QRect(formerLeft + 5, 215, 20, 20)), Qt::white), 60);
        }
        ++frame;
    });
    // Checks that the decoder delivered exactly the ten frames that were added.
    EXPECT_EQ(frame, 10);
}

} // namespace
