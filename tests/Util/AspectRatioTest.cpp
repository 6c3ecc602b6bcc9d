/*
 * Tests AspectRatio, a width:height pair that can fit a centred rectangle into a container, report
 * its orientation, derive one side from the other and print a description of itself. The
 * table-driven cases use SCOPED_TRACE so that a failure names the case it came from.
 */
#include "Util/AspectRatio.h"

#include "tests/support/QtPrinters.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tarnvik;
using util::AspectRatio;

TEST(AspectRatioTest, FindsTheLargestCentredRectangleTurnedLikeItsContainer)
{
    struct Case {
        const char* name;
        AspectRatio ratio;
        QRectF container;
        QRectF expected;
    };
    // A portrait container inverts the ratio before fitting. So 16:9 becomes 9:16 and fills 900 by
    // 1600 exactly, while 9:16 becomes 16:9, giving 900 wide by 900 * 9 / 16 = 506.25 tall,
    // centred at y = 546.875. The result is placed relative to (0, 0), ignoring the container's
    // origin.
    const Case cases[] = {
        {"square container, 16:9", AspectRatio::widescreen, QRectF(0, 0, 1600, 1600),
            QRectF(0, 350, 1600, 900)},
        {"portrait container, 16:9 on its side", AspectRatio::widescreen, QRectF(0, 0, 900, 1600),
            QRectF(0, 0, 900, 1600)},
        {"portrait container, 9:16", AspectRatio::widescreenPortrait, QRectF(0, 0, 900, 1600),
            QRectF(0, (1600 - 506.25) / 2, 900, 506.25)},
        {"wide container, 16:9", AspectRatio::widescreen, QRectF(0, 0, 2000, 900), QRectF(200, 0, 1600, 900)},
        {"origin is not added", AspectRatio::widescreen, QRectF(300, 400, 1600, 1600),
            QRectF(0, 350, 1600, 900)},
        {"square ratio in landscape", AspectRatio::square, QRectF(0, 0, 300, 100), QRectF(100, 0, 100, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ratio.centeredRect(c.container), c.expected);
    }
}

TEST(AspectRatioTest, TellsItsOrientation)
{
    struct Case {
        AspectRatio ratio;
        bool portrait;
        bool landscape;
        bool square;
        bool portraitWidescreen;
    };
    // isPortraitWidescreen holds for 9:16 and for the taller 1:2, but not for 3:4. A 0:0 ratio
    // counts as square and as neither portrait nor landscape.
    const Case cases[] = {
        {{16, 9}, false, true, false, false},
        {{1, 1}, false, false, true, false},
        {{9, 16}, true, false, false, true},
        {{1, 2}, true, false, false, true},
        {{3, 4}, true, false, false, false},
        {{0, 0}, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio.description().toStdString());
        EXPECT_EQ(c.ratio.isPortrait(), c.portrait);
        EXPECT_EQ(c.ratio.isLandscape(), c.landscape);
        EXPECT_EQ(c.ratio.isSquare(), c.square);
        EXPECT_EQ(c.ratio.isPortraitWidescreen(), c.portraitWidescreen);
    }
    // With both sides zero, each ratio is 0 / 0, which is NaN.
    EXPECT_TRUE(std::isnan(AspectRatio {0, 0}.widthRatio()));
    EXPECT_TRUE(std::isnan(AspectRatio {0, 0}.heightRatio()));
}

TEST(AspectRatioTest, ScalesAndDescribesItself)
{
    const AspectRatio ratio = AspectRatio::widescreen;
    EXPECT_DOUBLE_EQ(ratio.heightFor(1920), 1080);
    EXPECT_DOUBLE_EQ(ratio.widthFor(1080), 1920);
    EXPECT_EQ(ratio.inverted(), AspectRatio::widescreenPortrait);
    // Equality compares the stored sides, so 1920:1080 differs from 16:9 even though both reduce
    // to the same shape.
    EXPECT_NE((AspectRatio {1920, 1080}), AspectRatio::widescreen);
    EXPECT_EQ(AspectRatio::fromSize(QSizeF(4, 3)), (AspectRatio {4, 3}));
    // Whole sides print with one decimal place, while 0.5625 keeps all of its digits.
    EXPECT_EQ(ratio.description(), QStringLiteral("<AspectRatio 16.0:9.0, isPortrait? false>"));
    EXPECT_EQ((AspectRatio {0.5625, 1}).description(),
        QStringLiteral("<AspectRatio 0.5625:1.0, isPortrait? true>"));
}
