/*
 * Checks the camera bubble window. CameraWindowController is built over a fake window system and a
 * FakeCameraPreview that knows only the test camera. Each test shows the window, then reads its
 * geometry, grabs its pixels or looks up named QML items. showCamera has to run before any pixel
 * check, because a picture exists only once the window is exposed and the feed has a frame. A
 * second fixture turns compositing off to check that the window itself is cut to the disc.
 */
#include "Tarnvik/ScreenRecorder/CameraWindowController.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Devices/FakeCameraPreview.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/FakeWindowSystem.h"
#include "tests/support/ScreenRecorder/RecorderEnvironment.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/ViewDriver.h"

#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using tarnvik::testing::FakeCameraPreview;
using tarnvik::testing::RecorderEnvironment;

namespace {

class CameraWindowTest : public ::testing::Test {
protected:
    // The compositing flag is written into windowSystem before the controller is built, so the
    // controller finds it already set. The preview's ownership passes to the controller through
    // the unique_ptr, and the raw pointer stays valid only while controller lives.
    explicit CameraWindowTest(bool compositing = true)
        : preview(new FakeCameraPreview({RecorderEnvironment::camera.id}))
    {
        windowSystem.compositing = compositing;
        controller = std::make_unique<app::CameraWindowController>(
            std::unique_ptr<platform::CameraPreview>(preview), windowSystem);
    }

    bool showCamera()
    {
        controller->setCamera(RecorderEnvironment::camera);
        controller->window().show();
        // The && means the 2000 ms wait for a picture starts only if the window was exposed; a
        // false result means one of the two waits timed out.
        return QTest::qWaitForWindowExposed(&controller->window())
            && QTest::qWaitFor([&] { return controller->feed()->hasPicture(); }, 2000);
    }

    // windowSystem is declared before controller, so it is built first and destroyed after the
    // controller that was given it.
    tarnvik::testing::FakeWindowSystem windowSystem;
    FakeCameraPreview* preview; // owned by the controller
    std::unique_ptr<app::CameraWindowController> controller;
    tarnvik::testing::ScopedLogCapture log;
};

class CameraWindowWithoutCompositorTest : public CameraWindowTest {
protected:
    CameraWindowWithoutCompositorTest() : CameraWindowTest(false) { }
};

} // namespace

TEST_F(CameraWindowTest, TheBubbleShowsTheCameraMirroredInADiscOf200PointsOnEveryDesktop)
{
    ASSERT_TRUE(showCamera());
    QQuickWindow& window = controller->window();
    EXPECT_EQ(window.geometry(), QRect(0, 0, 200, 200));
    EXPECT_TRUE(windowSystem.isOnAllDesktops(window));

    tarnvik::testing::grabAndSave(window, "camera-bubble");
    // The disc of 200 points is centred at (100, 100). x = 60 and x = 140 sample each half on the
    // centre line, and (3, 3) lies in a corner outside the circle, where alpha must be 0.
    const QImage image = tarnvik::testing::grabItem(*static_cast<QQuickView&>(window).rootObject());
    // The picture's left half is red: mirrored, red is on the right.
    EXPECT_EQ(QColor(image.pixel(60, 100)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(140, 100)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 0) << "outside the disc";
}

TEST_F(CameraWindowTest, ACameraThatCannotBeShownLeavesABlackDiscThatSaysWhy)
{
    // /dev/video9 is not among the ids the fake preview was built with, so this camera cannot be
    // shown and the controller puts up the problem text.
    controller->setCamera(
        platform::CaptureDevice {QStringLiteral("/dev/video9"), QStringLiteral("Busy Camera")});
    controller->window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));

    const QQuickItem* problem = tarnvik::testing::itemNamed(controller->window(), "cameraProblem");
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->property("text").toString(),
        "The camera cannot be shown: the camera \"Busy Camera\" is not connected");
    // The failed change logs exactly one line with this prefix.
    EXPECT_EQ(log.texts().filter("updating camera - ").size(), 1);
    // (100, 20) lies inside the disc near its top, so it shows the disc's black background.
    EXPECT_EQ(QColor(controller->window().grabWindow().pixel(100, 20)), QColor(Qt::black));

    // The next change tries again.
    ASSERT_TRUE(showCamera());
    // The same item pointer is checked again, so the item is hidden, not replaced.
    EXPECT_FALSE(problem->isVisible());
}

TEST_F(CameraWindowTest, ResizingKeepsTheBubbleSquareAndNotTooSmall)
{
    // 300.7 gives 300 on both sides, so the fraction is dropped and the window stays square. 10 is
    // raised to the 96-point minimum.
    controller->resize(300.7);
    EXPECT_EQ(controller->window().size(), QSize(300, 300));
    controller->resize(10);
    EXPECT_EQ(controller->window().size(), QSize(96, 96));
}

TEST_F(CameraWindowWithoutCompositorTest, TheWindowIsCutToTheDisc)
{
    // Without compositing, the visible region is the ellipse inscribed in the window's square, and
    // a resize recomputes it at the new size.
    EXPECT_EQ(
        windowSystem.visibleRegion(controller->window()), QRegion(QRect(0, 0, 200, 200), QRegion::Ellipse));
    controller->resize(300);
    EXPECT_EQ(
        windowSystem.visibleRegion(controller->window()), QRegion(QRect(0, 0, 300, 300), QRegion::Ellipse));
}
