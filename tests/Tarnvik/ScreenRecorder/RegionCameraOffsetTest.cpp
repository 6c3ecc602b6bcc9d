/*
 * Checks RegionCameraOffset, which keeps the camera bubble's distance from one horizontal and one
 * vertical edge of the recording region. place turns an offset, a bubble size and a region into
 * the bubble's rectangle. measure turns a rectangle back into an offset by taking the nearer edge
 * on each axis.
 */
#include "Tarnvik/ScreenRecorder/RegionCameraOffset.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using app::RegionCameraOffset;
using Edge = RegionCameraOffset::Edge;

TEST(RegionCameraOffsetTest, TheBubbleStartsEightPointsInFromTheRegionsBottomLeftCorner)
{
    // The region spans x 100…900 and y 100…700: x = 100 + 8 = 108 from the left edge, and y = 700
    // − 8 − 200 = 492 from the bottom edge.
    EXPECT_EQ(RegionCameraOffset::defaultOffset().place({200, 200}, {100, 100, 800, 600}),
        QRectF(108, 492, 200, 200));
}

TEST(RegionCameraOffsetTest, AnOffsetFromTheRightAndTopEdgesKeepsTheBubbleThere)
{
    const RegionCameraOffset offset {20, Edge::max, 30, Edge::min};
    // An offset of 20 from the right edge gives x = 900 − 20 − 200 = 680; an offset of 30 from the
    // top gives y = 100 + 30 = 130.
    EXPECT_EQ(offset.place({200, 200}, {100, 100, 800, 600}), QRectF(680, 130, 200, 200));
}

TEST(RegionCameraOffsetTest, TheMeasureTakesTheNearerEdgeOfEachAxisTiesGoingRightAndUp)
{
    const QRectF region {0, 0, 1000, 600};
    const struct {
        const char* name;
        QRectF bubble;
        RegionCameraOffset expected;
    } cases[] = {
        {"near the bottom right", {760, 380, 200, 200}, {40, Edge::max, 20, Edge::max}},
        {"centred across: the right edge", {400, 8, 200, 200}, {400, Edge::max, 8, Edge::min}},
        {"centred down: the top edge", {8, 200, 200, 200}, {8, Edge::min, 200, Edge::min}},
        {"past the left edge: a negative offset", {-50, 300, 200, 200}, {-50, Edge::min, 100, Edge::max}},
    };
    // In the region 0…1000 × 0…600, the bubble at x 400 has 400 points on both sides, so the tie
    // goes to the right edge. At y 200 it has 200 above and below, so the tie goes to the top. At
    // x −50 the left gap of −50 is nearer than 850 on the right, so the offset stays negative.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const RegionCameraOffset measured = RegionCameraOffset::measure(row.bubble, region);
        EXPECT_EQ(measured, row.expected) << measured.xOffset << " " << measured.yOffset;
        // The bubble goes back exactly where it was measured.
        EXPECT_EQ(measured.place(row.bubble.size(), region), row.bubble);
    }
}

TEST(RegionCameraOffsetTest, AMeasuredBubbleFollowsItsCornerWhenTheRegionChanges)
{
    const RegionCameraOffset offset = RegionCameraOffset::measure({760, 380, 200, 200}, {0, 0, 1000, 600});
    // The measure gives 40 from the right and 20 from the bottom. In the new region the right edge
    // is at 600 and the bottom at 450, so x = 600 − 40 − 200 = 360 and y = 450 − 20 − 200 = 230.
    EXPECT_EQ(offset.place({200, 200}, {100, 50, 500, 400}), QRectF(360, 230, 200, 200));
}
