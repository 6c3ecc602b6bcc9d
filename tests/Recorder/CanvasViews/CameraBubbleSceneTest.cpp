/*
 * Drives the slide scene with a camera on through pointer events and its context menu, and checks
 * how the bubble lands after a fling or a slow drop, the full-screen toggle, dimming while objects
 * are selected, switching cameras and the message for a camera that cannot open. The slide area is
 * 800 × 450, so a floating 160-point bubble sits 168 points from the far edges and (320, 145) is
 * its centred top-left. Items are looked up by name and awaited with QTest::qWaitFor, which
 * processes events until the condition holds or it times out.
 */
#include "Recorder/Devices/DeviceManager.h"
#include "tests/Recorder/CanvasViews/SlideScene.h"
#include "tests/support/Devices/FakeCameraPreview.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik::recorder;
using tarnvik::testing::FakeCameraPreview;
using tarnvik::testing::SlideScene;

namespace {

// A slide area of 800 × 450 with a camera on.
std::unique_ptr<SlideScene> sceneWithCamera()
{
    return std::make_unique<SlideScene>(QSize(800, 450), SlideScene::devicesWithCameraOn());
}

QPoint centreOf(const QQuickItem& item)
{
    // Rounded to a whole point, since the scene's pointer helpers take QPoint.
    return item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint();
}

} // namespace

TEST(CameraBubbleSceneTest, AFlungBubbleSpringsIntoTheCornerItHeadsFor)
{
    const auto scene = sceneWithCamera();
    QQuickItem* bubble = nullptr;
    // The assignment inside the condition keeps the item once it exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bubble = scene->item(QStringLiteral("cameraBubble"))); }));
    // 450 − 168 = 282: bottom left, 8 points in.
    EXPECT_EQ(QRectF(bubble->position(), bubble->size()), QRectF(8, 282, 160, 160))
        << "a new slide's bottom left";

    // This drag ends as a fling, as the corner anchor checked below shows; it heads into the
    // top-right quarter.
    scene->drag(centreOf(*bubble), QPoint(600, 100));

    EXPECT_EQ(scene->slide().cameraPosition.anchor, Anchor::topRight);
    EXPECT_EQ(scene->slide().cameraPosition.offset(), std::nullopt);
    // 800 − 168 = 632; the position reaches it only after the spring animation, so it is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bubble->position() == QPointF(800 - 168, 8); }))
        << "8 points in from the corner, after the spring";
    EXPECT_TRUE(scene->slide().canvasObjects.isEmpty()) << "no rubber band, no text object";
}

TEST(CameraBubbleSceneTest, ASlowlyDroppedBubbleStaysWhereItWasDroppedMeasuredFromTheCentre)
{
    const auto scene = sceneWithCamera();
    QQuickItem* bubble = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bubble = scene->item(QStringLiteral("cameraBubble"))); }));

    // With 20 as the third argument the drag is slow enough to be dropped rather than flung.
    scene->drag(centreOf(*bubble), centreOf(*bubble) + QPoint(40, -30), 20);

    const CameraPosition position = scene->slide().cameraPosition;
    EXPECT_EQ(position.anchor, std::nullopt);
    // The drag's offset replaces the corner's inset: bottom left at (0, 290), moved by (40, -30).
    EXPECT_EQ(position.offset(), QSizeF(40 - 320, 260 - 145));
    // The centred top-left (320, 145) plus the stored offset (−280, 115).
    EXPECT_EQ(bubble->position(), QPointF(40, 260));
}

TEST(CameraBubbleSceneTest, TheMenuTogglesFullScreenAndBack)
{
    const auto scene = sceneWithCamera();
    QQuickItem* bubble = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bubble = scene->item(QStringLiteral("cameraBubble"))); }));
    // Kept to show that two toggles restore the position exactly.
    const CameraPosition before = scene->slide().cameraPosition;

    scene->rightClick(centreOf(*bubble));
    ASSERT_TRUE(scene->chooseMenuItem(QStringLiteral("Toggle full-screen")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubble->size() == QSizeF(800, 450); }));
    EXPECT_EQ(bubble->position(), QPointF(0, 0));

    // The slide's centre, which the full-screen bubble now covers.
    scene->rightClick(QPoint(400, 225));
    ASSERT_TRUE(scene->chooseMenuItem(QStringLiteral("Toggle full-screen")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bubble->size() == QSizeF(160, 160); }));
    EXPECT_EQ(scene->slide().cameraPosition, before) << "the same anchor and offset";
}

// The menu opened near the slide's top-left: the click's point, in the bubble's coordinates, was taken
// as one in the slide's.
TEST(CameraBubbleSceneTest, TheMenuOpensAtThePointer)
{
    const auto scene = sceneWithCamera();
    QQuickItem* bubble = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bubble = scene->item(QStringLiteral("cameraBubble"))); }));
    const QPoint click = centreOf(*bubble) + QPoint(30, 20);

    scene->rightClick(click);

    QQuickItem* firstItem = nullptr;
    // Waits until a menu item with this text exists and its menu reports itself open, so its
    // position is final.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        firstItem = scene->itemWhere([](QQuickItem* item) {
            return item->inherits("QQuickMenuItem") && item->property("text") == "Toggle full-screen";
        });
        return firstItem && firstItem->property("menu").value<QObject*>()->property("opened").toBool();
    }));
    const QPointF menuCorner = firstItem->mapToScene(QPointF(0, 0));
    // Within 8 points of the click on each axis.
    EXPECT_NEAR(menuCorner.x(), click.x(), 8);
    EXPECT_NEAR(menuCorner.y(), click.y(), 8);
    // Saves a picture of the open menu beside the test binary, for checking by eye.
    scene->window().grabWindow().save(QDir(QCoreApplication::applicationDirPath())
                                          .filePath(QStringLiteral("camera-bubble-menu-at-pointer.png")));
}

TEST(CameraBubbleSceneTest, TheBubbleIsAbsentWithTheCameraOffAndDimsWhileObjectsAreSelected)
{
    const auto scene = sceneWithCamera();
    QQuickItem* overlay = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (overlay = scene->item(QStringLiteral("cameraOverlay"))); }));
    // Nothing is selected yet, so the overlay is fully opaque.
    EXPECT_DOUBLE_EQ(overlay->opacity(), 1);

    CanvasObject text = CanvasObject::text(QStringLiteral("Agenda"));
    scene->slideshow().sendToCurrentSlide(Slide::InsertObject {text});
    ASSERT_TRUE(scene->waitForObject(text.id));
    // Clicking the text selects it, which dims the overlay to a quarter.
    scene->click(scene->centreOf(text.id));
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay->opacity() == 0.25; }));

    scene->slideshow().deviceManager()->toggleCamera();
    // With the camera off the overlay item is gone, not just hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene->item(QStringLiteral("cameraOverlay")) == nullptr; }));
    EXPECT_EQ(scene->cameraFeed().camera(), std::nullopt) << "a camera switched off is not running";
}

TEST(CameraBubbleSceneTest, TheCameraChosenFromTheBubblesMenuIsSwitchedToAndShown)
{
    const tarnvik::platform::CaptureDevice desk {
        .id = QStringLiteral("desk-webcam"), .name = QStringLiteral("Desk camera")};
    const tarnvik::platform::CaptureDevice room {
        .id = QStringLiteral("room-webcam"), .name = QStringLiteral("Room camera")};
    auto preview = std::make_unique<FakeCameraPreview>(QStringList {desk.id, room.id});
    // Kept before the move, since the scene receives the fake and the test reads its requests
    // through this reference.
    const FakeCameraPreview& camera = *preview;
    SlideScene scene(QSize(800, 450), SlideScene::devicesWithCameraOn({desk, room}), std::move(preview));
    QQuickItem* bubble = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bubble = scene.item(QStringLiteral("cameraBubble"))); }));
    // The bubble first asks for the first device in the list.
    ASSERT_EQ(camera.requests.last(), desk);

    scene.rightClick(centreOf(*bubble));
    ASSERT_TRUE(scene.clickMenuItem(QStringLiteral("Camera")));
    // Not the current camera: a space and its name.
    ASSERT_TRUE(scene.clickMenuItem(QStringLiteral(" Room camera")));

    const DeviceManager& manager = *scene.slideshow().deviceManager();
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.camera().device == room; }));
    EXPECT_TRUE(manager.camera().isOn);
    // requests records each camera asked of the fake; the latest must follow the menu choice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return camera.requests.last() == room; }))
        << "the bubble shows the chosen camera";
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.cameraFeed().hasPicture(); }));

    scene.rightClick(centreOf(*bubble));
    ASSERT_TRUE(scene.clickMenuItem(QStringLiteral("Camera")));
    EXPECT_TRUE(scene.clickMenuItem(QStringLiteral("\u2714  Room camera")))
        << "now marked as the current one";
    EXPECT_TRUE(manager.camera().device == room) << "choosing the current camera again keeps it";
}

// No machine of the tests has this camera: the platform's camera cannot open it, and the bubble says so.
TEST(CameraBubbleSceneTest, ACameraThatCannotBeOpenedIsExplainedInTheBubble)
{
    const auto scene = sceneWithCamera();

    QQuickItem* problem = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (problem = scene->item(QStringLiteral("cameraProblem"))); }));
    // The message quotes the configured device's name.
    EXPECT_EQ(problem->property("text").toString(),
        "The camera cannot be shown: the camera \"Desk camera\" is not connected");
}
