/*
 * Checks the pure rules that place the camera bubble on a canvas: moveCamera adds drag steps to
 * the offset, and endCameraDrag either drops the bubble with its offset re-measured from the
 * canvas centre or, for a fling, snaps it to a corner anchor. clampCameraOffset,
 * cameraDisplayOffset and cameraBubbleFrame then turn a CameraPosition into a place. The expected
 * numbers follow a 160-point square on a 1280 × 720 canvas, so a centred bubble's top-left is
 * (560, 280).
 */
#include "Recorder/CanvasViews/CameraBubbleRules.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik::recorder;
using tarnvik::platform::CaptureDevice;

namespace {

const QRectF canvas(0, 0, 1280, 720);

// Every position made here is floating; full-screen cases are built directly.
CameraPosition floatingAt(std::optional<Anchor> anchor, std::optional<QSizeF> offset)
{
    return CameraPosition(anchor, offset, CanvasObject::PresentationMode::floating);
}

} // namespace

TEST(CameraBubbleRulesTest, ASlowDropStaysWhereItWasMeasuredFromTheCentre)
{
    CameraPosition position = floatingAt(Anchor::topLeft, std::nullopt);
    moveCamera(position, QSizeF(20, 10));
    moveCamera(position, QSizeF(10, 10));
    EXPECT_EQ(position.offset(), QSizeF(30, 20)) << "the drag offset replaces the 8-point inset";
    EXPECT_EQ(position.anchor, Anchor::topLeft) << "a dragged bubble keeps its anchor until dropped";

    // The move is 40 by 30 points, far under a fling, so this is a drop.
    endCameraDrag(position, QPointF(110, 100), QPointF(150, 130), canvas);
    EXPECT_EQ(position.anchor, std::nullopt);
    // The bubble's top-left (30, 20) minus the centred top-left (560, 280).
    EXPECT_EQ(position.offset(), QSizeF(30 - 560, 20 - 280));
    EXPECT_EQ(position.mode, CanvasObject::PresentationMode::floating);
}

TEST(CameraBubbleRulesTest, AFlingSpringsToTheCornerOfItsPredictedEnd)
{
    struct Case {
        QPointF predictedEnd;
        Anchor corner;
    };
    const Case cases[] = {
        {{1100, 650}, Anchor::bottomRight},
        {{100, 650}, Anchor::bottomLeft},
        {{-3000, -3000}, Anchor::topLeft}, // far outside: the corner of its quadrant
        {{5000, -10}, Anchor::topRight},
    };
    for (const Case& each : cases) {
        CameraPosition position = floatingAt(std::nullopt, QSizeF(5, 5));
        // Every case starts from the canvas centre, and each predicted end lies in the quarter of
        // its corner.
        const QPointF location(640, 360);
        ASSERT_TRUE(isCameraFling(location, each.predictedEnd));
        endCameraDrag(position, location, each.predictedEnd, canvas);
        EXPECT_EQ(position.anchor, each.corner) << each.predictedEnd.x() << ", " << each.predictedEnd.y();
        EXPECT_EQ(position.offset(), std::nullopt);
        EXPECT_EQ(cameraDisplayOffset(position), offset(each.corner, 8)) << "8 points in from both edges";
    }
}

TEST(CameraBubbleRulesTest, AFlingGoesFartherThan200PointsOnOneAxis)
{
    const QPointF here(500, 300);
    // 200 points on both axes is not enough; 201 on either one is.
    EXPECT_FALSE(isCameraFling(here, QPointF(700, 500)));
    EXPECT_TRUE(isCameraFling(here, QPointF(701, 300)));
    EXPECT_TRUE(isCameraFling(here, QPointF(500, 99)));
    // Matches the location plus half the second argument: 500 + 500 = 1000 and 300 − 200 = 100.
    EXPECT_EQ(predictedEndLocation(here, QPointF(1000, -400)), QPointF(1000, 100));
}

TEST(CameraBubbleRulesTest, ShrinkingTheCanvasPullsAnUnanchoredBubbleBackInside)
{
    CameraPosition loose = floatingAt(std::nullopt, QSizeF(500, 250));
    clampCameraOffset(loose, QSizeF(640, 360));
    // A 160-point bubble on 640 × 360 can move (640 − 160) / 2 = 240 and (360 − 160) / 2 = 100
    // from the centre before leaving it.
    EXPECT_EQ(loose.offset(), QSizeF(240, 100));

    CameraPosition other = floatingAt(std::nullopt, QSizeF(-500, -250));
    clampCameraOffset(other, QSizeF(640, 360));
    EXPECT_EQ(other.offset(), QSizeF(-240, -100));

    CameraPosition anchored = floatingAt(Anchor::topRight, QSizeF(500, 250));
    clampCameraOffset(anchored, QSizeF(640, 360));
    EXPECT_EQ(anchored.offset(), QSizeF(500, 250)) << "anchored bubbles keep their offset";

    CameraPosition fullScreen(std::nullopt, QSizeF(500, 250), CanvasObject::PresentationMode::fullScreen);
    clampCameraOffset(fullScreen, QSizeF(640, 360));
    EXPECT_EQ(fullScreen.offset(), QSizeF(500, 250));
}

TEST(CameraBubbleRulesTest, TheBubbleIsDrawnAtItsOffsetOrEightPointsInFromItsAnchor)
{
    struct Case {
        CameraPosition position;
        QSizeF expected;
    };
    const Case cases[] = {
        {floatingAt(Anchor::topLeft, std::nullopt), {8, 8}},
        {floatingAt(Anchor::bottom, std::nullopt), {0, -8}},
        {floatingAt(Anchor::bottomRight, std::nullopt), {-8, -8}},
        {floatingAt(std::nullopt, std::nullopt), {0, 0}},
        {floatingAt(Anchor::topLeft, QSizeF(30, 20)), {30, 20}},
        {CameraPosition(Anchor::topLeft, QSizeF(30, 20), CanvasObject::PresentationMode::fullScreen), {0, 0}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(cameraDisplayOffset(each.position), each.expected);
}

TEST(CameraBubbleRulesTest, TheCameraMenuMarksExactlyTheCurrentCamera)
{
    const CaptureDevice front {.id = QStringLiteral("/dev/video0"), .name = QStringLiteral("Front")};
    const CaptureDevice usb {.id = QStringLiteral("/dev/video2"), .name = QStringLiteral("USB")};
    // The current camera gets a check mark and two spaces, every other one a single space; with no
    // current camera none is marked.
    EXPECT_EQ(cameraMenuTitle(front, front), QStringLiteral("\u2714  Front"));
    EXPECT_EQ(cameraMenuTitle(usb, front), QStringLiteral(" USB"));
    EXPECT_EQ(cameraMenuTitle(front, std::nullopt), QStringLiteral(" Front"));
}

TEST(CameraBubbleRulesTest, TheBubbleIsA160PointSquarePlacedByItsAnchorOrTheWholeCanvasFullScreen)
{
    struct Case {
        CameraPosition position;
        QRectF expected;
    };
    const Case cases[] = {
        {floatingAt(Anchor::topLeft, std::nullopt), {8, 8, 160, 160}},
        {floatingAt(Anchor::top, std::nullopt), {560, 8, 160, 160}},
        {floatingAt(Anchor::bottomRight, std::nullopt), {1112, 552, 160, 160}},
        {floatingAt(Anchor::bottomLeft, std::nullopt), {8, 552, 160, 160}},
        // Dropped after a slow drag: measured from the centre, it stays where the top-left one was.
        {floatingAt(std::nullopt, QSizeF(-530, -260)), {30, 20, 160, 160}},
        {CameraPosition(Anchor::topLeft, QSizeF(30, 20), CanvasObject::PresentationMode::fullScreen),
            {0, 0, 1280, 720}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(cameraBubbleFrame(each.position, QSizeF(1280, 720)), each.expected);
}
