/*
 * Checks X11ScreenInput::captureArea, which turns an optional crop rectangle, given in points on
 * one display, into a pixel rectangle on the whole X screen. Each case names its display, its crop
 * and the area it expects. The area is offset by the display's pixel frame, scaled by its device
 * pixel ratio and cut to even sizes. It is clamped only to the screen's outer edge, and it comes
 * back empty when nothing usable is left.
 */
#include "Platform/X11/X11ScreenInput.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using tarnvik::platform::Display;
using tarnvik::platform::X11ScreenInput;

namespace {

// Builds a display with a fixed id of 66; only the frame and the ratio change between cases.
Display display(QRect pixelFrame, double ratio)
{
    Display display;
    display.id = 66;
    display.pixelFrame = pixelFrame;
    display.devicePixelRatio = ratio;
    return display;
}

TEST(CaptureAreaTest, TheCropRectangleInPointsBecomesAnEvenPixelAreaOnTheScreen)
{
    // The screen is two 1920 × 1080 displays side by side, the second starting at x 1920.
    const QSize screen(3840, 1080);
    struct Case {
        const char* name;
        Display display;
        std::optional<QRectF> crop;
        QRect area;
    };
    // Worked example for the clamped row: a display at x 1920 and a crop at 1780, 1000 give 3700,
    // 1000. The screen ends at 3840 × 1080, which leaves 140 × 80, both already even. A 1-pixel
    // width cuts to an even 0, so that area is empty.
    const Case cases[] = {
        {"the whole display", display({0, 0, 1920, 1080}, 1), std::nullopt, {0, 0, 1920, 1080}},
        {"a region", display({0, 0, 1920, 1080}, 1), QRectF(100, 50, 640, 480), {100, 50, 640, 480}},
        {"odd sizes made even", display({0, 0, 1920, 1080}, 1), QRectF(10, 10, 801, 451), {10, 10, 800, 450}},
        {"a display right of the first", display({1920, 0, 1920, 1080}, 1), QRectF(240, 100, 800, 600),
            {2160, 100, 800, 600}},
        {"twice as many pixels as points", display({0, 0, 1920, 1080}, 2), QRectF(100, 50, 320, 240),
            {200, 100, 640, 480}},
        {"a region over the screen's edge is clamped", display({1920, 0, 1920, 1080}, 1),
            QRectF(1780, 1000, 400, 300), {3700, 1000, 140, 80}},
        {"a region over the edge between displays is not", display({0, 0, 1920, 1080}, 1),
            QRectF(1800, 100, 400, 300), {1800, 100, 400, 300}},
        {"a region off the screen", display({0, 0, 1920, 1080}, 1), QRectF(5000, 100, 100, 100), QRect()},
        {"a region one pixel wide", display({0, 0, 1920, 1080}, 1), QRectF(10, 10, 1, 100), QRect()},
    };
    for (const Case& row : cases) {
        // Names the row in any failure, since every row runs in one test.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QRectF(X11ScreenInput::captureArea(row.display, row.crop, screen)), QRectF(row.area));
    }
}

} // namespace
