/*
 * Checks LaserPointerView pixels. A helper paints a stroke into a transparent 200 by 100 image by
 * calling paint directly, and the tests read single pixels for solid red, partial glow or nothing.
 * The last test loads a QML scene through the shared engine and grabs the window instead.
 */
#include "Recorder/Laser/LaserPointerView.h"

#include "UICore/QmlEngine.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Registers the statically linked QML module so the scene loaded below can use its types.
Q_IMPORT_QML_PLUGIN(Tarnvik_RecorderPlugin)

using tarnvik::recorder::LaserPointer;
using tarnvik::recorder::LaserPointerView;

namespace {

QImage draw(const LaserPointer& stroke, bool showPoint)
{
    LaserPointerView view;
    view.setSize(QSizeF(200, 100));
    view.setLaserPointer(stroke);
    view.setShowPoint(showPoint);
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(&painter);
    return image;
}

bool isRed(QRgb pixel)
{
    // Solid red means nearly opaque with strong red and weak green and blue, so faint glow does
    // not count.
    return qAlpha(pixel) > 200 && qRed(pixel) > 200 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

int paintedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

} // namespace

TEST(LaserPointerViewTest, DrawsARedLineWithAGlowThroughThePoints)
{
    const QImage image = draw(LaserPointer({QPointF(20, 50), QPointF(180, 50)}), false);

    EXPECT_TRUE(isRed(image.pixel(100, 50)));
    EXPECT_TRUE(isRed(image.pixel(100, 51)));
    // Six below the line lies past the solid stroke but inside the glow, so its alpha falls
    // between zero and the red threshold; twenty below is untouched.
    const QRgb glow = image.pixel(100, 56);
    EXPECT_GT(qAlpha(glow), 0) << "the glow reaches beyond the 4-point line";
    EXPECT_LT(qAlpha(glow), 200);
    EXPECT_EQ(qAlpha(image.pixel(100, 70)), 0);
}

TEST(LaserPointerViewTest, AStrokeOfOnePointDrawsOnlyItsDotAndOnlyWhenAsked)
{
    const LaserPointer stroke({QPointF(100, 50)});

    EXPECT_EQ(paintedPixels(draw(stroke, false)), 0);
    const QImage withDot = draw(stroke, true);
    EXPECT_TRUE(isRed(withDot.pixel(100, 50)));
    // Three from the centre is inside the dot, eight is outside it though glow may remain, and
    // twelve is clear.
    EXPECT_TRUE(isRed(withDot.pixel(103, 50))) << "10 points across";
    EXPECT_FALSE(isRed(withDot.pixel(108, 50)));
    EXPECT_EQ(qAlpha(withDot.pixel(112, 50)), 0);
}

TEST(LaserPointerViewTest, AStrokeWithoutPointsDrawsNothing)
{
    EXPECT_EQ(paintedPixels(draw(LaserPointer(), true)), 0);
}

TEST(LaserPointerViewTest, QmlViewsShowTheStrokeTheyAreGiven)
{
    QQuickView window(&tarnvik::uicore::sharedQmlEngine(), nullptr);
    window.setInitialProperties(
        {{QStringLiteral("stroke"), QVariant::fromValue(LaserPointer({QPointF(20, 50), QPointF(120, 50)}))}});
    window.setSource(QUrl::fromLocalFile(QStringLiteral(TARNVIK_TEST_DATA_DIR "/LaserPointerScene.qml")));
    ASSERT_EQ(window.status(), QQuickView::Ready) << tarnvik::testing::loadErrors(window);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.rootObject()->property("pointCount").toInt(), 2) << "QML reads the stroke's points";
    const QImage image = window.grabWindow();
    EXPECT_TRUE(isRed(image.pixel(70, 50)));
    // The line ends at x 120, so red at 124 can only come from the end dot; 170 lies beyond both.
    EXPECT_TRUE(isRed(image.pixel(124, 50))) << "the end dot, beyond the line's end";
    EXPECT_FALSE(isRed(image.pixel(170, 50)));
}
