/*
 * Unit tests for the pure rules behind canvas objects, mostly driven by tables of inputs and
 * expected outputs. They cover the drawn size of pictures, how a pinch turns into scale and
 * rotation, gradient stops and background colours, the slide preview scale, and the steps by which
 * text and images grow or shrink.
 */
#include "Recorder/Canvas/CanvasMetrics.h"
#include "Recorder/CanvasViews/ContentSizeSteps.h"
#include "Recorder/CanvasViews/ImageFrame.h"
#include "Recorder/CanvasViews/PinchGesture.h"
#include "Recorder/CanvasViews/SlideBackgroundView.h"
#include "Recorder/CanvasViews/SlidePreviewRules.h"
#include "tests/support/QtPrinters.h"

#include <QtMath>

#include <gtest/gtest.h>

using namespace tarnvik::recorder;

TEST(ImageFrameTest, FloatingPicturesTake60PercentOfTheCanvasAlongTheirLongerSide)
{
    const QSizeF canvas(1280, 720);
    struct Case {
        QSizeF picture;
        double scale;
        QSizeF drawn;
    };
    // The expected sizes fit each picture, at its own ratio, inside 768 × 432, which is 60 % of
    // each side of the 1280 × 720 canvas, and then multiply by the scale. 1600 × 900 fills the
    // box. 900 × 1600 is held by the height, so it is 432 × 900 / 1600 = 243 wide. An empty
    // picture stays empty.
    const Case cases[] = {
        {{1600, 900}, 1, {768, 432}},
        {{900, 1600}, 1, {243, 432}},
        {{1000, 1000}, 1, {432, 432}},
        {{1600, 900}, 2, {1536, 864}},
        // Square pictures grow with their scale once, like the others: 432 × 1.5, not 432 × 1.5 × 1.5.
        {{1000, 1000}, 1.5, {648, 648}},
        {{0, 0}, 1, {0, 0}},
    };
    for (const Case& each : cases) {
        CanvasObject object = CanvasObject::image(QStringLiteral("a.png"));
        object.setScale(each.scale);
        EXPECT_EQ(imageDrawnSize(each.picture, canvas, object), each.drawn)
            << each.picture.width() << "×" << each.picture.height() << " at " << each.scale;
    }
}

TEST(ImageFrameTest, AFullScreenPictureFillsTheCanvasWhateverItsScale)
{
    CanvasObject object = CanvasObject::image(QStringLiteral("a.png"));
    object.setScale(3);
    // Full screen ignores both the scale of 3 and the picture's own ratio.
    object.toggleFullScreen();
    EXPECT_EQ(imageDrawnSize(QSizeF(1600, 900), QSizeF(1280, 720), object), QSizeF(1280, 720));
    EXPECT_EQ(imageDrawnSize(QSizeF(500, 1600), QSizeF(1280, 720), object), QSizeF(1280, 720));
}

TEST(PinchGestureTest, ASecondPinchContinuesFromTheScaleTheFirstLeft)
{
    PinchGesture first(1.0, Angle::degrees(0));
    const PinchGesture::Change grown = first.update(2.0, 0);
    ASSERT_TRUE(grown.scale);
    EXPECT_DOUBLE_EQ(*grown.scale, 2.0);

    // The object now has scale 2; a second pinch that opens by 1.5 gives 3, not about 1.5.
    PinchGesture second(*grown.scale, *grown.rotation);
    const PinchGesture::Change again = second.update(1.5, 0);
    ASSERT_TRUE(again.scale);
    EXPECT_DOUBLE_EQ(*again.scale, 3.0);
}

TEST(PinchGestureTest, RotationAddsToTheAngleTheObjectHadAndIsKeptInRadians)
{
    PinchGesture pinch(1.0, Angle::degrees(90));
    const PinchGesture::Change change = pinch.update(1.0, qDegreesToRadians(45.0));
    ASSERT_TRUE(change.rotation);
    EXPECT_EQ(change.rotation->unit, Angle::Unit::radians);
    // The 90° the object had plus the gesture's 45° gives 135°. The result comes back in radians
    // even though the start was given in degrees.
    EXPECT_NEAR(change.rotation->inDegrees(), 135, 1e-9);
}

TEST(PinchGestureTest, SmallMovementsChangeNothingUntilTheGestureIsRecognised)
{
    PinchGesture pinch(1.0, Angle::degrees(0));
    // A magnification of 1.05 and a 5° turn are both too small for recognition, so neither scale
    // nor rotation is reported.
    EXPECT_FALSE(pinch.update(1.05, qDegreesToRadians(5.0)).scale);
    EXPECT_FALSE(pinch.update(1.05, qDegreesToRadians(5.0)).rotation);
    ASSERT_TRUE(pinch.update(1.1, 0).scale) << "a change of 0.1 is recognised";
    // After recognition, the same 1.05 that was ignored before now yields a scale.
    EXPECT_TRUE(pinch.update(1.05, 0).scale) << "once recognised, small changes count";
    // A fresh gesture with no magnification but a 10° turn is recognised on its rotation alone.
    EXPECT_TRUE(PinchGesture(1.0, Angle::degrees(0)).update(1.0, qDegreesToRadians(10.0)).rotation);
}

TEST(PinchGestureTest, TheScaleStaysStrictlyBetweenAQuarterAndTen)
{
    struct Case {
        double start;
        double magnification;
        std::optional<double> scale;
    };
    // Both bounds are exclusive. Results of exactly 0.25 or 10 give nullopt, and so does 5 × 2 =
    // 10. The product 0.5 × 0.6 = 0.3 lies inside and is kept.
    const Case cases[] = {
        {1, 0.25, std::nullopt},
        {1, 0.2501, 0.2501},
        {1, 10, std::nullopt},
        {1, 9.999, 9.999},
        {5, 2, std::nullopt},
        {0.5, 0.6, 0.3},
    };
    for (const Case& each : cases) {
        const std::optional<double> scale =
            PinchGesture(each.start, Angle::degrees(0)).update(each.magnification, 0).scale;
        ASSERT_EQ(scale.has_value(), each.scale.has_value()) << each.start << " × " << each.magnification;
        if (scale) {
            EXPECT_DOUBLE_EQ(*scale, *each.scale);
        }
    }
}

TEST(GradientStopsTest, StopsAreEvenlySpacedAndNoneOrOneColourNeverDivideByZero)
{
    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue);
    // Stops sit at i / (n − 1). With one colour that would divide by zero, so the single colour is
    // placed at both 0 and 1 instead.
    EXPECT_TRUE(gradientStops({}).isEmpty()) << "no stops draw nothing";
    EXPECT_EQ(gradientStops({red}), (QList<GradientStop> {{0, red}, {1, red}})) << "one stop fills";
    EXPECT_EQ(gradientStops({red, blue}), (QList<GradientStop> {{0, red}, {1, blue}}));
    EXPECT_EQ(gradientStops({red, green, blue}), (QList<GradientStop> {{0, red}, {0.5, green}, {1, blue}}));
}

TEST(GradientStopsTest, BackgroundsGiveTheirColoursTopToBottom)
{
    const SlideBackground solid = SlideBackground::colors().at(0);
    EXPECT_EQ(backgroundColors(solid), QList<QColor> {QColor(0xFB, 0x81, 0xDF)});
    const SlideBackground gradient = SlideBackground::gradients().at(3);
    EXPECT_EQ(backgroundColors(gradient),
        (QList<QColor> {QColor(0x2C, 0x12, 0x76), QColor(0x59, 0x5E, 0xC2), QColor(0xFF, 0xBC, 0xAD),
            QColor(0xFF, 0x95, 0x41)}));
}

TEST(SlidePreviewRulesTest, ACanvasWithoutHeightHasNoPreviewScale)
{
    // The preview scale is the preview height over the canvas height. A zero, negative or NaN
    // canvas height yields no scale.
    EXPECT_EQ(previewScale(40, 720), 40.0 / 720);
    EXPECT_EQ(previewScale(95, 0), std::nullopt);
    EXPECT_EQ(previewScale(95, -1), std::nullopt);
    EXPECT_EQ(previewScale(95, std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST(ContentSizeStepsTest, StepsStopAtTheBoundsAndNeverPullBackASizeMadeElsewhere)
{
    struct Case {
        const char* name;
        CanvasObject object;
        bool enlarge;
        double textSize;
        double scale;
        bool changed;
    };
    const auto text = [](double size) {
        CanvasObject object = CanvasObject::text(QStringLiteral("Hello"));
        object.setTextSize(size);
        return object;
    };
    const auto image = [](double scale) {
        CanvasObject object = CanvasObject::image(QStringLiteral("a.png"));
        object.setScale(scale);
        return object;
    };
    // Text moves in steps of 2 and image scale in steps of 0.1. Near a bound, a step lands on it:
    // 0.3 shrunk becomes the minimum scale and 9.95 enlarged the maximum. A value already outside
    // the bounds is not pulled back. Stepping further out reports no change, while stepping back
    // in applies the normal step: 1 + 2 = 3 and 12 − 0.1 = 11.9.
    const Case cases[] = {
        {"text one step", text(20), false, 18, 1, true},
        {"text down onto the smallest", text(3), false, CanvasMetrics::minimumTextSize, 1, true},
        {"text at the smallest", text(2), false, 2, 1, false},
        {"text below the smallest stays", text(1), false, 1, 1, false},
        {"text below the smallest grows", text(1), true, 3, 1, true},
        {"image one step", image(1), true, 28, 1.1, true},
        {"image down onto the smallest", image(0.3), false, 28, CanvasMetrics::minimumScale, true},
        {"image up onto the largest", image(9.95), true, 28, CanvasMetrics::maximumScale, true},
        {"image past the largest stays", image(12), true, 28, 12, false},
        {"image past the largest shrinks", image(12), false, 28, 11.9, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CanvasObject object = row.object;
        // The return value tells whether the object changed. Each row works on its own copy, so
        // every row starts from its table value.
        EXPECT_EQ(row.enlarge ? enlargeContent(object) : shrinkContent(object), row.changed);
        EXPECT_DOUBLE_EQ(object.textSize(), row.textSize);
        // EXPECT_NEAR is used because 0.1 steps are not exact in floating point.
        EXPECT_NEAR(object.scale(), row.scale, 1e-9);
    }
}
