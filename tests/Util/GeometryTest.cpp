/*
 * Tests the rectangle helpers: bands of a given thickness centred on each edge and corner of a
 * rectangle, midpoints and centring, orientation checks, size text for log lines, and a point hash
 * usable in unordered containers.
 */
#include "Util/Geometry.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <unordered_set>

using namespace tarnvik;

TEST(GeometryTest, BandsTileTheOutlineHalfInsideHalfOutside)
{
    const QRectF rect(10, 20, 100, 50);
    // For rect (10, 20, 100, 50) and s = 8, each band straddles its edge by 4. The top band runs
    // from x = 14 to 106 and from y = 16 to 24, and each corner band is an 8 by 8 square.
    const double s = 8;
    struct Case {
        const char* name;
        QRectF band;
        QRectF expected;
    };
    const Case cases[] = {
        {"top", util::topBand(rect, s), QRectF(14, 16, 92, 8)},
        {"bottom", util::bottomBand(rect, s), QRectF(14, 66, 92, 8)},
        {"left", util::leftBand(rect, s), QRectF(6, 24, 8, 42)},
        {"right", util::rightBand(rect, s), QRectF(106, 24, 8, 42)},
        {"topLeft", util::topLeftBand(rect, s), QRectF(6, 16, 8, 8)},
        {"topRight", util::topRightBand(rect, s), QRectF(106, 16, 8, 8)},
        {"bottomRight", util::bottomRightBand(rect, s), QRectF(106, 66, 8, 8)},
        {"bottomLeft", util::bottomLeftBand(rect, s), QRectF(6, 66, 8, 8)},
    };
    // Two bands of 92 by 8, two of 8 by 42 and four of 8 by 8 sum to 2400, matching 108 * 58 - 92
    // * 42.
    double area = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.band, c.expected);
        area += c.band.width() * c.band.height();
        for (const Case& other : cases) {
            if (&other != &c) {
                // QRectF::intersects requires an overlap of positive area, so bands that only
                // share an edge pass this check.
                EXPECT_FALSE(c.band.intersects(other.band)) << other.name;
            }
        }
    }
    // Together they cover exactly the ring between the rectangle shrunk and grown by half a band.
    EXPECT_DOUBLE_EQ(area, (100 + s) * (50 + s) - (100 - s) * (50 - s));
}

TEST(GeometryTest, BandsDoNotClamp)
{
    // The width is 10 - 30 = -20: a band thicker than the rectangle keeps its negative size.
    EXPECT_EQ(util::topBand(QRectF(0, 0, 10, 10), 30).width(), -20);
}

TEST(GeometryTest, CentresAndMeasuresRectangles)
{
    const QRectF rect(10, 20, 100, 50);
    EXPECT_EQ(util::midPoint(rect), QPointF(60, 45));
    EXPECT_EQ(util::maxPoint(rect), QPointF(110, 70));
    // The result is the point minus half the rectangle's size, (0 - 50, 0 - 25), which is the
    // origin that centres a rectangle of this size on the point.
    EXPECT_EQ(util::centerOffset(rect, QPointF(0, 0)), QPointF(-50, -25));
    // The 20 by 10 rectangle is moved so its centre sits at rect's midpoint (60, 45), giving an
    // origin of (50, 40).
    EXPECT_EQ(util::centered(QRectF(0, 0, 20, 10), rect), QRectF(50, 40, 20, 10));
    EXPECT_TRUE(util::isLandscape(rect));
    EXPECT_FALSE(util::isPortrait(rect));
    EXPECT_TRUE(util::isSquare(QRectF(5, 5, 3, 3)));
    EXPECT_EQ(util::aspectRatio(rect), (util::AspectRatio {100, 50}));
    EXPECT_TRUE(util::isPortrait(QSizeF(9, 16)));
}

TEST(GeometryTest, WritesSizesForLogLines)
{
    // The separator is U+2A2F. Whole numbers print with one decimal place, and very large ones
    // switch to exponent form.
    EXPECT_EQ(util::sizeText(QSizeF(1920, 1080)), QString::fromUtf8("1920.0\u2A2F1080.0"));
    EXPECT_EQ(util::sizeText(QSizeF(0.5, 1e16)), QString::fromUtf8("0.5\u2A2F1e+16"));
}

TEST(GeometryTest, PointsHashAlikeForPositiveAndNegativeZero)
{
    const util::PointHash hash;
    // +0.0 and -0.0 compare equal, so they must hash alike for unordered containers to find them.
    EXPECT_EQ(hash(QPointF(0.0, -0.0)), hash(QPointF(-0.0, 0.0)));
    std::unordered_set<QPointF, util::PointHash> points {QPointF(1, 2), QPointF(1, 2), QPointF(2, 1)};
    EXPECT_EQ(points.size(), 2u);
}
