/*
 * Checks WindowPlacement's arithmetic on plain rectangles. atAnchor puts a window at an anchor of
 * a screen, padding in from its edges. centeredIn and below place a window against a region and
 * fall back to other spots when it does not fit.
 */
#include "Tarnvik/WindowKit/WindowPlacement.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using app::Anchor;
using app::WindowPlacement;

// Screen coordinates grow downward: the bottom left corner of a 1440 × 900 screen is at y = 900.
TEST(WindowPlacementTest, AWindowGoesToTheAnchorOfItsScreenInsideThePadding)
{
    struct Case {
        Anchor anchor;
        qreal padding;
        QPointF origin;
    };
    // With the 1440 × 900 screen, a 200 × 100 window and padding 8: bottomLeft gives x = 8 and y =
    // 900 − 100 − 8 = 792. topRight gives x = 1440 − 200 − 8 = 1232. The centred x is (1440 − 200)
    // / 2 = 620, and the centred y is (900 − 100) / 2 = 400. Both inside and outside land at (0,
    // 800), the bottom left corner without padding.
    const Case cases[] = {
        {Anchor::bottomLeft, 8, {8, 792}},
        {Anchor::topRight, 8, {1232, 8}},
        {Anchor::top, 0, {620, 0}},
        {Anchor::bottom, 8, {620, 792}},
        {Anchor::left, 8, {8, 400}},
        {Anchor::right, 8, {1232, 400}},
        {Anchor::topLeft, 8, {8, 8}},
        {Anchor::bottomRight, 8, {1232, 792}},
        {Anchor::inside, 8, {0, 800}},
        {Anchor::outside, 8, {0, 800}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(app::describe(row.anchor).toStdString());
        EXPECT_EQ(
            WindowPlacement::atAnchor(QRectF(0, 0, 1440, 900), QSizeF(200, 100), row.anchor, row.padding),
            QRectF(row.origin, QSizeF(200, 100)));
    }
    // A second screen to the right moves every position with it.
    EXPECT_EQ(WindowPlacement::atAnchor(QRectF(1440, 0, 1440, 900), QSizeF(200, 100), Anchor::bottomLeft, 8),
        QRectF(1448, 792, 200, 100));
}

TEST(WindowPlacementTest, AWindowCentresOnARegionItFitsInAndOtherwiseGoesBelowOrAboveIt)
{
    const QRectF screen(0, 0, 1440, 900);

    // The 300 × 200 window fits in the 400 × 300 region, so it is centred: 100 + (400 − 300) / 2 =
    // 150 and 100 + (300 − 200) / 2 = 150.
    EXPECT_EQ(WindowPlacement::centeredIn(QRectF(100, 100, 400, 300), QSizeF(300, 200), 10, screen),
        QRectF(150, 150, 300, 200));
    // It does not fit in a 200 × 100 region, so it is centred across at 100 + (200 − 300) / 2 = 50
    // and placed below at 100 + 100 + 10 = 210. With the region at y = 800, below would end past
    // 900, so it goes above at 800 − 10 − 200 = 590.
    EXPECT_EQ(WindowPlacement::centeredIn(QRectF(100, 100, 200, 100), QSizeF(300, 200), 10, screen),
        QRectF(50, 210, 300, 200));
    // At the bottom of the screen there is no room below: the window goes `spacing` above.
    EXPECT_EQ(WindowPlacement::centeredIn(QRectF(100, 800, 200, 100), QSizeF(300, 200), 10, screen),
        QRectF(50, 590, 300, 200));
}

TEST(WindowPlacementTest, AWindowGoesBelowARegionThenAboveItThenInsideItsBottom)
{
    const QRectF screen(0, 0, 1440, 900);

    // x is centred at 100 + (400 − 200) / 2 = 200 and y is 400 + 10 = 410. Next, below would end
    // at 890 + 10 + 50 = 950, past 900, so the window goes above at 600 − 10 − 50 = 540. A region
    // filling the screen's height leaves room neither below nor above, so the window sits inside
    // its bottom at 900 − 10 − 50 = 840. Without a screen there is no limit, and it goes below at
    // 900 + 10 = 910.
    EXPECT_EQ(WindowPlacement::below(QRectF(100, 100, 400, 300), QSizeF(200, 50), 10, screen),
        QRectF(200, 410, 200, 50));
    EXPECT_EQ(WindowPlacement::below(QRectF(100, 600, 400, 290), QSizeF(200, 50), 10, screen),
        QRectF(200, 540, 200, 50));
    EXPECT_EQ(WindowPlacement::below(QRectF(100, 0, 400, 900), QSizeF(200, 50), 10, screen),
        QRectF(200, 840, 200, 50));
    EXPECT_EQ(WindowPlacement::below(QRectF(100, 0, 400, 900), QSizeF(200, 50), 10, std::nullopt),
        QRectF(200, 910, 200, 50));
}
