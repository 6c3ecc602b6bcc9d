/*
 * Tests for the region picker window. The fixture builds a video-mode recorder model, a fake
 * window system with compositing on or off, and a manual scheduler, then sets the picker up on the
 * primary screen and waits until it is exposed. Each test drives the picker with synthetic mouse
 * and key events or model state changes. It then checks the model's region, what the fake window
 * system was told (input transparency, pointer grabs, the window's shape) and rendered pixels. The
 * subclass without a compositor differs only in the flag it passes to the base constructor, and
 * stroke fading runs on the scheduler's clock.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"
#include "Tarnvik/ScreenRecorder/ScreenRegionPickerWindow.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/FakeWindowSystem.h"
#include "tests/support/ScreenRecorder/RecorderEnvironment.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/ViewDriver.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using app::ScreenRecorder;
using Kind = app::ScreenRecorderState::Kind;
using Mode = app::ScreenRecorderConfiguration::Mode;

namespace {

// A picker over the offscreen platform's screen (800 × 800), which starts with the default region
// (0, 100, 800 × 600).
class RegionPickerWindowTest : public ::testing::Test {
protected:
    // The picker takes the model, window system and scheduler by reference, so those members are
    // declared before it; members initialise in declaration order.
    explicit RegionPickerWindowTest(bool compositing = true)
        : windowSystem(compositingWindowSystem(compositing)), picker(*model, windowSystem, scheduler)
    {
        picker.setup(*QGuiApplication::primaryScreen());
        picker.show();
        // Grabs and geometry checks need a laid-out, exposed window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&picker));
    }

    // Static so it can run in the member initialiser list before the fixture is fully built.
    static tarnvik::testing::FakeWindowSystem compositingWindowSystem(bool compositing)
    {
        tarnvik::testing::FakeWindowSystem system;
        system.compositing = compositing;
        return system;
    }

    void drag(QPoint from, QPoint to)
    {
        // The picker starts a drag at the first movement, not at the press. So a drag from A to B
        // moves the region by B − (A + (1, 1)); for example, from (500, 250) to (601, 251) adds
        // 100 to the width.
        QTest::mousePress(&picker, Qt::LeftButton, {}, from);
        QTest::mouseMove(&picker, from + QPoint(1, 1));
        QTest::mouseMove(&picker, to);
        QTest::mouseRelease(&picker, Qt::LeftButton, {}, to);
    }

    // The laser strokes on screen.
    QList<QQuickItem*> strokeViews()
    {
        QList<QQuickItem*> views;
        // Named children and items without a laserPointer property are skipped, so only stroke
        // views are counted.
        for (QQuickItem* item : tarnvik::testing::itemNamed(picker, "strokes")->childItems()) {
            if (item->objectName().isEmpty() && item->property("laserPointer").isValid())
                views.append(item);
        }
        return views;
    }

    tarnvik::testing::RecorderEnvironment recorder;
    // Needs recorder.environment(), so recorder is declared above it.
    std::shared_ptr<ScreenRecorder> model = ScreenRecorder::make(Mode::video, recorder.environment());
    tarnvik::testing::FakeWindowSystem windowSystem;
    tarnvik::testing::ManualScheduler scheduler;
    app::ScreenRegionPickerWindow picker;
};

class RegionPickerWithoutCompositorTest : public RegionPickerWindowTest {
protected:
    RegionPickerWithoutCompositorTest() : RegionPickerWindowTest(false) { }
};

} // namespace

TEST_F(RegionPickerWindowTest, ItCoversTheScreenWithTheDefaultRegionClearAndTheRestHalfDimmed)
{
    EXPECT_EQ(picker.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(model->regionRect(), QRectF(0, 100, 800, 600));
    EXPECT_EQ(model->screenRegionRect(), QRectF(0, 100, 800, 600));
    EXPECT_TRUE(windowSystem.isOnAllDesktops(picker));

    tarnvik::testing::grabAndSave(picker, "region-picker");
    const QImage image = tarnvik::testing::grabItem(*picker.rootObject());
    // (400, 400) and (200, 300) lie inside the region's x 0–800, y 100–700; the two points below
    // lie above and below it.
    EXPECT_EQ(qAlpha(image.pixel(400, 400)), 0) << "inside the region";
    EXPECT_EQ(qAlpha(image.pixel(200, 300)), 0);
    EXPECT_NEAR(qAlpha(image.pixel(400, 50)), 128, 2) << "above the region";
    EXPECT_NEAR(qAlpha(image.pixel(400, 750)), 128, 2) << "below the region";
    EXPECT_EQ(tarnvik::testing::itemNamed(picker, "sizeText")->property("text").toString(), "800 x 600");
}

TEST_F(RegionPickerWindowTest, DraggingOutsideDrawsANewRegionWhileTheRecorderHearsThatItIsDrawn)
{
    QList<bool> drawing;
    // Records every change so a brief true during the drag is still seen after the release resets
    // it.
    QObject::connect(
        model.get(), &ScreenRecorder::isDrawingRegionChanged, [&](bool value) { drawing.append(value); });

    drag({100, 20}, {300, 60});

    // The origin is the first move point (100, 20) + (1, 1), and the width is 300 − 101 = 199.
    EXPECT_EQ(model->regionRect(), QRectF(101, 21, 199, 64)) << "the drag starts at its first movement";
    // screenRegionRect is the same rectangle in screen coordinates.
    EXPECT_EQ(model->screenRegionRect(), model->regionRect().translated(picker.position()));
    EXPECT_TRUE(drawing.contains(true));
    EXPECT_FALSE(model->isDrawingRegion());
}

TEST_F(RegionPickerWindowTest, APressWithoutMovementChangesNothing)
{
    QTest::mousePress(&picker, Qt::LeftButton, {}, {100, 20});
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, {100, 20});
    EXPECT_EQ(model->regionRect(), QRectF(0, 100, 800, 600));
    EXPECT_FALSE(model->isDrawingRegion());
}

TEST_F(RegionPickerWindowTest, DraggingTheRightEdgeResizesAndInsideMoves)
{
    // Right edge at x = 500, so a press at (500, 250) grabs it; the drag is measured from (501,
    // 251), giving +100 in width only.
    picker.setRegion({100, 100, 400, 300});
    drag({500, 250}, {601, 251});
    EXPECT_EQ(model->regionRect(), QRectF(100, 100, 500, 300));

    // A press inside moves the region by (331, 271) − (301, 251) = (30, 20), to (130, 120),
    // keeping its size.
    drag({300, 250}, {331, 271});
    EXPECT_EQ(model->regionRect(), QRectF(130, 120, 500, 300));
}

TEST_F(RegionPickerWindowTest, ArrowKeysMoveTheRegionByOnePointAndWithShiftByTen)
{
    picker.setRegion({100, 100, 400, 300});
    QTest::keyClick(&picker, Qt::Key_Left);
    QTest::keyClick(&picker, Qt::Key_Down);
    // Left subtracts one from x and Down adds one to y, giving (99, 101).
    EXPECT_EQ(model->regionRect(), QRectF(99, 101, 400, 300));
    QTest::keyClick(&picker, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&picker, Qt::Key_Up, Qt::ShiftModifier);
    // Shift makes each step ten: x 99 + 10 = 109, y 101 − 10 = 91.
    EXPECT_EQ(model->regionRect(), QRectF(109, 91, 400, 300));
}

TEST_F(RegionPickerWindowTest, ARegionFromElsewhereIsMadeToFitTheScreen)
{
    picker.setRegion({700, 700, 400, 400});
    // The size is kept and the origin is pulled back so the far edges meet the 800 × 800 screen:
    // 800 − 400 = 400.
    EXPECT_EQ(model->regionRect(), QRectF(400, 400, 400, 400));
}

TEST_F(RegionPickerWindowTest, EscapeClosesThePickerOnlyWhileTheRegionCanBeChosen)
{
    // Escape is ignored once a recording runs.
    model->setState(Kind::recording);
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_TRUE(picker.isVisible());

    model->setState(Kind::idle);
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(RegionPickerWindowTest, WhileRecordingWithoutTheLaserPointerEveryClickGoesThrough)
{
    EXPECT_FALSE(windowSystem.isInputTransparent(picker));
    EXPECT_TRUE(picker.isEditable());

    // While recording, clicks pass through to the windows beneath, the picker takes no focus, and
    // the outline is hidden.
    model->setState(Kind::recording);
    EXPECT_TRUE(windowSystem.isInputTransparent(picker));
    EXPECT_FALSE(picker.isEditable());
    EXPECT_TRUE(picker.flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(tarnvik::testing::isShown(picker, "outline"));

    // Annotation tools make the window take input again so strokes can be drawn.
    model->setAnnotationToolsEnabled(true);
    EXPECT_FALSE(windowSystem.isInputTransparent(picker));
    EXPECT_FALSE(windowSystem.hasPointer(picker)) << "a compositor shows the region through the window";
    drag({100, 20}, {300, 60});
    // The drag becomes a laser stroke, not a region edit.
    EXPECT_EQ(model->regionRect(), QRectF(0, 100, 800, 600)) << "the region stays while recording";
}

TEST_F(RegionPickerWindowTest, LaserStrokesAreDrawnWhileAnnotatingAndFadeASecondAfterTheirEnd)
{
    model->setState(Kind::recording);
    model->setAnnotationToolsEnabled(true);

    drag({200, 200}, {400, 300});
    ASSERT_EQ(picker.strokes().rowCount(), 1);
    ASSERT_EQ(strokeViews().size(), 1);
    EXPECT_EQ(strokeViews().first()->opacity(), 1);

    // Advancing the scheduler starts the fade; the opacity change itself runs in real time, hence
    // the wait.
    scheduler.advance(1s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return strokeViews().first()->opacity() == 0; }, 3000));
    // Half a second after the fade starts, the stroke view is removed.
    scheduler.advance(500ms);
    EXPECT_TRUE(strokeViews().isEmpty());
}

TEST_F(RegionPickerWithoutCompositorTest, TheWindowsShapeLeavesTheRegionOutAndTheDimIsOpaque)
{
    // The shape is set asynchronously, so wait for the fake window system to receive one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowSystem.visibleRegion(picker).has_value(); }, 2000));
    QRegion shape = *windowSystem.visibleRegion(picker);
    EXPECT_FALSE(shape.contains(QPoint(400, 400)));
    EXPECT_TRUE(shape.contains(QPoint(400, 50)));
    // The size label and the handles are drawn over the region while it can be chosen.
    const QQuickItem* label = tarnvik::testing::itemNamed(picker, "sizeLabel");
    EXPECT_TRUE(shape.contains(label->mapRectToScene(label->boundingRect()).center().toPoint()));
    // (1, 101) lies just inside the region's top-left corner, where a handle is drawn while the
    // region is editable.
    EXPECT_TRUE(shape.contains(QPoint(1, 101)));
    // Without a compositor the dim cannot be translucent, so it is fully opaque.
    EXPECT_EQ(qAlpha(picker.grabWindow().pixel(400, 50)), 255);

    model->setState(Kind::recording);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !windowSystem.visibleRegion(picker)->contains(QPoint(1, 101)); }, 2000));
    // Once recording starts, the handles and label go, and the shape becomes the screen minus the
    // region.
    EXPECT_EQ(*windowSystem.visibleRegion(picker), QRegion(0, 0, 800, 800) - QRegion(0, 100, 800, 600));

    // A laser stroke over the region shows: the shape takes it in.
    model->setAnnotationToolsEnabled(true);
    drag({200, 200}, {400, 300});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return windowSystem.visibleRegion(picker)->contains(QPoint(300, 250)); }, 2000));
}

// The region is a hole here, so the pointer over it would reach the applications beneath: the picker
// takes the pointer for as long as the laser draws, and the controls (the program's own) keep theirs.
TEST_F(RegionPickerWithoutCompositorTest, TheLaserTakesThePointerOverTheRegionOnlyWhileItDraws)
{
    EXPECT_FALSE(windowSystem.hasPointer(picker));
    model->setState(Kind::recording);
    EXPECT_FALSE(windowSystem.hasPointer(picker));
    model->setAnnotationToolsEnabled(true);
    // The pointer is taken only while recording with annotation tools on; disabling the tools or
    // leaving the recording state releases it.
    EXPECT_TRUE(windowSystem.hasPointer(picker));
    model->setAnnotationToolsEnabled(false);
    EXPECT_FALSE(windowSystem.hasPointer(picker));
    model->setAnnotationToolsEnabled(true);
    // finishingRecording releases the pointer even with the tools still on.
    model->setState(Kind::finishingRecording);
    EXPECT_FALSE(windowSystem.hasPointer(picker));
}
