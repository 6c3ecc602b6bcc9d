/*
 * Checks how SampleBuffer handles video frames. It reads an orientation attachment number, and
 * rotating gives an upright, tightly packed copy that keeps the timing. Shifting timestamps moves
 * only the presentation time, and a missing time shows up as invalid. numberedFrame writes small
 * integers into one byte of each pixel and numbers reads them back, so any pixel move shows up as
 * a rearranged grid of integers.
 */
#include "Platform/Media/SampleBuffer.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik::platform;
using tarnvik::util::ImageOrientation;

namespace {

// A frame whose pixels are numbered row by row from 1, each number in its pixel's blue byte.
SampleBuffer numberedFrame(const std::vector<std::vector<int>>& rows, std::int64_t ptsUs = 5'000'000)
{
    // The width comes from the first row, so rows must be non-empty and all of the same length;
    // each row is packed at exactly width times 4 bytes.
    const int width = int(rows.front().size());
    const int height = int(rows.size());
    auto pixels = std::make_shared<PixelBuffer>(
        width, height, width * 4, std::make_unique<HeapPixelStorage>(std::size_t(width) * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::copy_n(std::array<std::uint8_t, 4> {std::uint8_t(rows[y][x]), 0, 0, 0}.begin(), 4,
                pixels->row(y) + x * 4);
    return SampleBuffer::video(pixels, ptsUs, 33'333);
}

std::vector<std::vector<int>> numbers(const SampleBuffer& sample)
{
    const PixelBuffer& pixels = *sample.pixelBuffer();
    std::vector<std::vector<int>> rows(std::size_t(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            rows[y].push_back(pixels.row(y)[x * 4]);
    return rows;
}

TEST(SampleBufferTest, TheOrientationAttachmentIsAnImageOrientationNumber)
{
    const SampleBuffer frame = numberedFrame({{1}});
    struct Case {
        std::optional<std::uint32_t> attachment;
        std::optional<ImageOrientation> orientation;
    };
    // The numbers 0 and 9 give no orientation, as does a frame with no attachment at all.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {1, ImageOrientation::up},
        {6, ImageOrientation::right},
        {8, ImageOrientation::left},
        {0, std::nullopt},
        {9, std::nullopt},
    };
    for (const Case& row : cases) {
        // -1 marks the case without an attachment in the trace.
        SCOPED_TRACE(row.attachment ? int(*row.attachment) : -1);
        const SampleBuffer sample = row.attachment ? frame.withOrientationAttachment(*row.attachment) : frame;
        EXPECT_EQ(sample.orientation(), row.orientation);
    }
}

TEST(SampleBufferTest, RotatingTurnsThePixelsUprightAndKeepsTheTiming)
{
    const SampleBuffer frame = numberedFrame({{1, 2, 3}, {4, 5, 6}});
    struct Case {
        ImageOrientation orientation;
        std::vector<std::vector<int>> upright;
    };
    // Take the right case: the 2 by 3 grid becomes 3 by 2, with the old bottom row 4, 5, 6 as the
    // left column and the old top row as the right one, so row 0 reads 4, 1.
    const Case cases[] = {
        {ImageOrientation::up, {{1, 2, 3}, {4, 5, 6}}},
        {ImageOrientation::upMirrored, {{3, 2, 1}, {6, 5, 4}}},
        {ImageOrientation::down, {{6, 5, 4}, {3, 2, 1}}},
        {ImageOrientation::downMirrored, {{4, 5, 6}, {1, 2, 3}}},
        {ImageOrientation::leftMirrored, {{1, 4}, {2, 5}, {3, 6}}},
        {ImageOrientation::right, {{4, 1}, {5, 2}, {6, 3}}},
        {ImageOrientation::rightMirrored, {{6, 3}, {5, 2}, {4, 1}}},
        {ImageOrientation::left, {{3, 6}, {2, 5}, {1, 4}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(int(row.orientation));
        const std::optional<SampleBuffer> rotated = frame.rotated(row.orientation);
        ASSERT_TRUE(rotated);
        EXPECT_EQ(numbers(*rotated), row.upright);
        EXPECT_EQ(rotated->ptsUs(), frame.ptsUs());
        EXPECT_EQ(rotated->durationUs(), frame.durationUs());
        // Every result must have packed rows, whatever the source's layout was.
        EXPECT_EQ(rotated->pixelBuffer()->bytesPerRow(), rotated->pixelBuffer()->width() * 4);
    }
    EXPECT_EQ(numbers(frame), std::vector<std::vector<int>>({{1, 2, 3}, {4, 5, 6}})) << "the source stays";
    EXPECT_FALSE(SampleBuffer::dropped(MediaType::video, 0).rotated(ImageOrientation::right))
        << "a sample without pixels";
}

TEST(SampleBufferTest, AdjustingTimestampsMovesThePresentationTimeOnly)
{
    const SampleBuffer frame = numberedFrame({{1, 2}}, 5'000'000);

    // The argument is subtracted: 5'000'000 minus 1'500'000 gives 3'500'000. The duration and the
    // very same pixel buffer carry over.
    const std::optional<SampleBuffer> earlier = frame.adjustingTimestamps(1'500'000);

    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->ptsUs(), 3'500'000);
    EXPECT_EQ(earlier->durationUs(), 33'333);
    EXPECT_EQ(earlier->pixelBuffer(), frame.pixelBuffer());
    EXPECT_EQ(frame.ptsUs(), 5'000'000);
    // The shift still succeeds on an untimed frame, but the time stays invalid instead of turning
    // into a number.
    const auto untimed = numberedFrame({{1}}, SampleBuffer::invalidTimeUs).adjustingTimestamps(1'000);
    ASSERT_TRUE(untimed);
    EXPECT_FALSE(untimed->isPresentationTimeValid());
    EXPECT_FALSE(SampleBuffer().adjustingTimestamps(1'000)) << "a sample no capture made";
}

TEST(SampleBufferTest, ASampleWithoutATimeHasNoSeconds)
{
    const SampleBuffer untimed = numberedFrame({{1}}, SampleBuffer::invalidTimeUs);

    EXPECT_TRUE(untimed.isValid());
    EXPECT_FALSE(untimed.isPresentationTimeValid());
    // The seconds of an untimed sample are NaN, not zero.
    EXPECT_TRUE(std::isnan(untimed.ptsSeconds()));
    EXPECT_FALSE(SampleBuffer().isPresentationTimeValid());
    // Zero is a valid time; only invalidTimeUs marks a missing one.
    EXPECT_TRUE(numberedFrame({{1}}, 0).isPresentationTimeValid());
}

} // namespace
