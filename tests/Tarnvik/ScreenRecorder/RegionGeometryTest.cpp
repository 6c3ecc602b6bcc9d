/*
 * Checks RegionGeometry, the pure arithmetic behind the region picker. anchor tells which part of
 * the region a point falls on. draggedRegion turns a DragSession on that part into a new region
 * that is rounded out to whole points, at least 64 × 64 and cut to the screen. nudged moves the
 * region for arrow keys, keptInside and defaultRegion fit a stored region to the screen, and
 * recordable gives the rectangle to capture on even device pixels. Every test runs on the fixed
 * region and a 1920 × 1080 screen.
 */
#include "Tarnvik/ScreenRecorder/RegionGeometry.h"

#include "tests/support/QtPrinters.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tarnvik;
using app::Anchor;
using app::DragSession;
using app::RegionGeometry;

namespace {

const QRectF region {100, 100, 400, 300}; // x 100…500, y 100…400
const QRectF screen {0, 0, 1920, 1080};

struct AnchorCase {
    const char* name;
    QPointF point;
    Anchor anchor;
};

struct DragCase {
    const char* name;
    Anchor anchor;
    QPointF start;
    QPointF end;
    QRectF expected;
};

} // namespace

TEST(RegionGeometryTest, EdgeBandsComeBeforeCornersAndStopTenPointsShortOfThem)
{
    const AnchorCase cases[] = {
        {"on the top edge 5 points from the top left corner", {105, 100}, Anchor::topLeft},
        {"on the top edge 12 points from that corner", {112, 100}, Anchor::top},
        {"9 points outside the right edge, halfway down", {509, 250}, Anchor::right},
        {"11 points outside the right edge", {511, 250}, Anchor::outside},
        {"just inside the bottom edge", {300, 395}, Anchor::bottom},
        {"just outside the left edge", {95, 250}, Anchor::left},
        {"the bottom right corner", {500, 400}, Anchor::bottomRight},
        {"beside the top right corner", {495, 95}, Anchor::topRight},
        {"below the bottom left corner", {100, 405}, Anchor::bottomLeft},
        {"the middle", {300, 250}, Anchor::inside},
        {"far away", {50, 50}, Anchor::outside},
    };
    for (const AnchorCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Points within 10 of an edge, inside or outside, take that edge: 509 on the right gives
        // right and 511 gives outside. Near a corner the corner wins, so 5 points along the top
        // from the top-left corner gives topLeft, while 12 gives top.
        EXPECT_EQ(app::describe(RegionGeometry::anchor(row.point, region)), app::describe(row.anchor));
    }
}

TEST(RegionGeometryTest, ADragChangesThePartItBeganOnOnWholePointsAtLeastMinimumSizeAndInsideTheScreen)
{
    // A new region from (600, 500) to (800.4, 650.6) rounds out to 801 × 651, which gives 201 ×
    // 151. The top edge dragged to 450 leaves only 50 points above the old bottom at 400, so it
    // grows to 400…464. The corner grabbed at (494, 394) moves to the pointer itself, which gives
    // 404 × 304. At the screen's corner, 20 × 80 grows to a width of 64 that is pushed in to x =
    // 1920 − 64 = 1856.
    const DragCase cases[] = {
        {"a new region, down and right, rounded out to whole points", Anchor::outside, {600, 500},
            {800.4, 650.6}, {600, 500, 201, 151}},
        {"a new region, up and left", Anchor::outside, {600, 500}, {450, 420}, {450, 420, 150, 80}},
        {"a tiny new region grows to 64 × 64 towards the drag", Anchor::outside, {600, 500}, {610, 505},
            {600, 500, 64, 64}},
        {"a tiny new region up and left grows up and left", Anchor::outside, {600, 500}, {590, 495},
            {536, 436, 64, 64}},
        {"the top edge down", Anchor::top, {300, 100}, {300, 150}, {100, 150, 400, 250}},
        {"the top edge past the bottom edge turns the region over", Anchor::top, {300, 100}, {300, 600},
            {100, 400, 400, 200}},
        {"the top edge just past the bottom edge: the minimum below the old bottom", Anchor::top, {300, 100},
            {300, 450}, {100, 400, 400, 64}},
        {"the bottom edge up", Anchor::bottom, {300, 400}, {300, 300}, {100, 100, 400, 200}},
        {"the left edge past the right edge: the old right edge is the left one", Anchor::left, {100, 250},
            {700, 250}, {500, 100, 200, 300}},
        {"the right edge by a fraction: rounded out", Anchor::right, {500, 250}, {600.5, 250},
            {100, 100, 501, 300}},
        {"the top left corner", Anchor::topLeft, {100, 100}, {50, 50}, {50, 50, 450, 350}},
        {"the top right corner", Anchor::topRight, {500, 100}, {550, 70}, {100, 70, 450, 330}},
        {"the bottom left corner", Anchor::bottomLeft, {100, 400}, {80, 440}, {80, 100, 420, 340}},
        {"the bottom right corner grabbed 6 points inside jumps to the pointer", Anchor::bottomRight,
            {494, 394}, {504, 404}, {100, 100, 404, 304}},
        {"the right edge past the screen's edge is cut there", Anchor::right, {500, 250}, {2500, 250},
            {100, 100, 1820, 300}},
        {"a new region past the screen's corner keeps the minimum inside it", Anchor::outside, {1900, 1000},
            {2000, 1100}, {1856, 1000, 64, 80}},
    };
    for (const DragCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The region is passed both as the region the drag began with and as the current one, so
        // only the drag's own arithmetic is tested.
        const DragSession drag {row.start, row.end, row.start, row.anchor};
        EXPECT_EQ(RegionGeometry::draggedRegion(drag, region, region, screen), row.expected);
    }
}

TEST(RegionGeometryTest, AMoveShiftsTheCurrentRegionByTheLatestStepInWholePointsAndStaysOnScreen)
{
    const struct {
        const char* name;
        QRectF current;
        QPointF previous;
        QPointF end;
        QRectF expected;
    } cases[] = {
        {"halves away from zero", region, {300, 250}, {310.5, 244.4}, {111, 94, 400, 300}},
        {"negative halves away from zero too", region, {0, 0}, {-2.5, 2.5}, {97, 103, 400, 300}},
        {"past the right and top edges: pushed back, same size", {1500, 100, 400, 300}, {0, 0}, {100, -200},
            {1520, 0, 400, 300}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The move follows the latest step, from the region as it is now, not as the drag began.
        const DragSession drag {{0, 0}, row.end, row.previous, Anchor::inside};
        // The step (300, 250) → (310.5, 244.4) is (10.5, −5.6), which rounds to (11, −6) and gives
        // (111, 94). The last row moves to (1600, −100) and is pushed back to x = 1920 − 400 =
        // 1520, y = 0.
        EXPECT_EQ(RegionGeometry::draggedRegion(drag, {5, 5, 64, 64}, row.current, screen), row.expected);
    }
}

TEST(RegionGeometryTest, ArrowKeysMoveByTheirStepAndNeverOffTheScreen)
{
    EXPECT_EQ(RegionGeometry::nudged(region, {0, -1}, screen), QRectF(100, 99, 400, 300));
    EXPECT_EQ(RegionGeometry::nudged(region, {10, 0}, screen), QRectF(110, 100, 400, 300));
    // A step off the screen is refused at the edge: the left edge stays at 0, and the bottom stays
    // at 780 + 300 = 1080.
    EXPECT_EQ(RegionGeometry::nudged({0, 0, 400, 300}, {-10, 0}, screen), QRectF(0, 0, 400, 300));
    EXPECT_EQ(RegionGeometry::nudged({1520, 780, 400, 300}, {0, 10}, screen), QRectF(1520, 780, 400, 300));
}

TEST(RegionGeometryTest, ARegionFromElsewhereIsMadeToFitTheScreen)
{
    // 1700 + 400 passes 1920, so x becomes 1520 and y 780, at the same size. A 20 × 20 region
    // grows to 64 × 64, and a region larger than the screen becomes the screen.
    EXPECT_EQ(RegionGeometry::keptInside({1700, 900, 400, 300}, screen), QRectF(1520, 780, 400, 300));
    EXPECT_EQ(RegionGeometry::keptInside({10.5, 10, 20, 20}, screen), QRectF(10, 10, 64, 64));
    EXPECT_EQ(RegionGeometry::keptInside({0, 0, 3000, 2000}, screen), screen);
    // The 800 × 600 default is centred: (1920 − 800) / 2 = 560 and (1080 − 600) / 2 = 240.
    EXPECT_EQ(RegionGeometry::defaultRegion({1920, 1080}), QRectF(560, 240, 800, 600));
}

TEST(RegionGeometryTest, TheRecordedRegionIsInsideItsScreenAtLeastMinimumSizeOnEvenDevicePixels)
{
    const struct {
        const char* name;
        QRectF region;
        QRectF screen;
        double ratio;
        QRectF expected;
    } cases[] = {
        {"odd points at ratio 1 lose a pixel", {100, 100, 401, 301}, screen, 1, {100, 100, 400, 300}},
        {"odd points at ratio 2 are even pixels", {100, 100, 401, 301}, screen, 2, {100, 100, 401, 301}},
        {"past the screen's corner: cut at its edges", {1800, 1000, 300, 200}, screen, 1,
            {1800, 1000, 120, 80}},
        {"too small: grown to 64 × 64", {10, 10, 20, 20}, screen, 1, {10, 10, 64, 64}},
        {"on a second screen, cut at its edges", {3100, 900, 300, 300}, {1920, 0, 1280, 1024}, 1,
            {3100, 900, 100, 124}},
        {"on a screen left of the first one", {-1200, 100, 800, 600}, {-1440, 0, 1440, 900}, 1,
            {-1200, 100, 800, 600}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // At ratio 1, 401 × 301 points are odd pixel counts, so a pixel is lost on each side; at
        // ratio 2 they are 802 × 602 pixels and stay. Cutting at the screen gives 1920 − 1800 =
        // 120 and 1080 − 1000 = 80. On the second screen, 3200 − 3100 = 100 and 1024 − 900 = 124.
        EXPECT_EQ(RegionGeometry::recordable(row.region, row.screen, row.ratio), row.expected);
    }
}

TEST(RegionGeometryTest, AtAFractionalRatioTheRecordedRegionStillFallsOnWholeEvenPixels)
{
    for (const double ratio : {1.25, 1.5, 1.75}) {
        SCOPED_TRACE(ratio);
        const QRectF recorded = RegionGeometry::recordable({101, 103, 401, 301}, screen, ratio);
        const auto isWhole = [](double value) { return std::abs(value - std::round(value)) < 1e-6; };
        EXPECT_TRUE(isWhole(recorded.x() * ratio) && isWhole(recorded.y() * ratio))
            << recorded.x() << ", " << recorded.y();
        // Origins must land on whole device pixels, and sizes on an even number of them.
        EXPECT_TRUE(isWhole(recorded.width() * ratio / 2) && isWhole(recorded.height() * ratio / 2))
            << recorded.width() << " x " << recorded.height();
        // Keeping the pixel count even may cost at most two device pixels, which is 2 / ratio
        // points.
        EXPECT_NEAR(recorded.width(), 401, 2 / ratio);
        EXPECT_TRUE(screen.contains(recorded));
    }
}
