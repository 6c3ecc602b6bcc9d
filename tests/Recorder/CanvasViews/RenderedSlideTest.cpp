#include "tests/Recorder/CanvasViews/SlideScene.h"
#include "tests/support/Devices/FakeCameraPreview.h"
#include "tests/support/Media/MovieProbe.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik::recorder;
using tarnvik::testing::FakeCameraPreview;
using tarnvik::testing::SlideScene;
using tarnvik::uicore::HexColor;

namespace {

// Whether two colours are within `tolerance` of each other on every channel.
bool near(QColor actual, QColor expected, int tolerance = 12)
{
    return tarnvik::testing::colorDistance(actual, expected) <= tolerance;
}

// How many pixels of the area pass the test.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& passes)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += passes(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

QRect frameOf(const SlideScene& scene, const QString& objectId)
{
    const QQuickItem* view = scene.item(QStringLiteral("canvasObject:") + objectId);
    return view ? view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).toAlignedRect() : QRect();
}

} // namespace

// Every kind of object on a gradient, with the camera bubble, drawn the way the recording sees it.
TEST(RenderedSlideTest, EveryKindOfObjectIsDrawnWhereAndHowTheSlideSays)
{
    SlideScene scene(QSize(800, 450), SlideScene::devicesWithCameraOn(),
        std::make_unique<FakeCameraPreview>(QStringList {QStringLiteral("fake-webcam")}));

    const QColor top(0x20, 0x40, 0xa0);
    const QColor bottom(0xf0, 0xd0, 0x60);
    scene.slideshow().sendToCurrentSlide(Slide::UpdateBackground {SlideBackground(
        SlideBackground::Gradient {
            {*HexColor::fromHexString(top.name()), *HexColor::fromHexString(bottom.name())}},
        SlideBackground::ForegroundMode::light)});
    CanvasObject text = CanvasObject::text(QStringLiteral("Quarterly review"));
    text.setTranslation(QPointF(-150, -170));
    CanvasObject emoji = CanvasObject::emoji(QStringLiteral("😀"));
    emoji.setTranslation(QPointF(-200, 0));
    scene.slideshow().sendToCurrentSlide(Slide::InsertObject {text});
    scene.slideshow().sendToCurrentSlide(Slide::InsertObject {emoji});
    QTemporaryDir source;
    QImage green(400, 300, QImage::Format_RGB32);
    green.fill(QColor(0x10, 0xa0, 0x30));
    ASSERT_TRUE(green.save(source.filePath(QStringLiteral("green.png"))));
    scene.dropFiles({QUrl::fromLocalFile(source.filePath(QStringLiteral("green.png")))}, QPoint(600, 250));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.size() == 3; }, 10'000));
    const QString imageId = scene.slide().canvasObjects.last().id;
    for (const QString& id : {text.id, emoji.id, imageId})
        ASSERT_TRUE(scene.waitForObject(id));
    QQuickItem* bubble = scene.item(QStringLiteral("cameraBubble"));
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.cameraFeed().hasPicture(); }));
    // The image view shows its picture once it has been read.
    QImage shot;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shot = scene.window().grabWindow();
        return near(shot.pixelColor(frameOf(scene, imageId).center()), QColor(0x10, 0xa0, 0x30), 6);
    }));
    const QString saved = QDir::temp().filePath(QStringLiteral("tarnvik-rendered-slide.png"));
    shot.save(saved);
    std::cout << "the rendered slide: " << saved.toStdString() << '\n';

    EXPECT_TRUE(near(shot.pixelColor(400, 0), top)) << "the gradient's first colour at the top edge";
    EXPECT_TRUE(near(shot.pixelColor(250, 449), bottom)) << "its last at the bottom edge";
    EXPECT_TRUE(
        near(shot.pixelColor(270, 225), QColor((0x20 + 0xf0) / 2, (0x40 + 0xd0) / 2, (0xa0 + 0x60) / 2)))
        << "half way between them at mid-height";

    // The image: 60 % of the canvas wide at its picture's ratio, centred where it was dropped.
    EXPECT_EQ(frameOf(scene, imageId), QRect(600 - 240, 250 - 180, 480, 360));

    // The camera bubble at the bottom left, mirrored: the picture's right half (blue) shows on the left.
    EXPECT_EQ(
        bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height())), QRectF(8, 282, 160, 160));
    EXPECT_TRUE(near(shot.pixelColor(48, 362), Qt::blue));
    EXPECT_TRUE(near(shot.pixelColor(128, 362), Qt::red));
    EXPECT_FALSE(near(shot.pixelColor(12, 286), Qt::blue)) << "the corner of its square is clipped off";

    // The text, white on a dark part of the background (light foreground), and the colour emoji.
    const QRect textFrame = frameOf(scene, text.id);
    EXPECT_GT(countPixels(shot, textFrame, [](QColor c) { return near(c, Qt::white, 30); }), 100);
    const QRect emojiFrame = frameOf(scene, emoji.id);
    EXPECT_GT(countPixels(shot, emojiFrame,
                  [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 90; }),
        200)
        << "the yellow face of a colour emoji";
}
