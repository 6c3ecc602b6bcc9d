/*
 * Checks that Screenshot renders QML content into a QImage in two ways: from a component URL drawn
 * off-screen at a requested size, or from an item already placed in a window, cropped to a
 * rectangle in the item's own coordinates. Pixels sampled well inside each quarter of the test
 * view confirm where the content landed. ImageMeasurements converts between an image's pixel size
 * and its logical size using the device pixel ratio.
 */
#include "UICore/Screenshot.h"

#include "UICore/ImageMeasurements.h"
#include "UICore/QmlEngine.h"
#include "Util/StandardOutput.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestData.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>
#include <memory>

using namespace tarnvik;
using tarnvik::testing::testDataUrl;

TEST(ScreenshotTest, DrawsAViewAtTheGivenSizeWithoutShowingIt)
{
    // The view is never shown on screen. The test compares logicalSize rather than size(), so the
    // check does not depend on the device pixel ratio of the machine running it.
    const std::optional<QImage> image =
        uicore::Screenshot::of(uicore::sharedQmlEngine(), testDataUrl("Quarters.qml"), QSizeF(80, 60));

    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(uicore::ImageMeasurements::logicalSize(*image), QSizeF(80, 60));
    EXPECT_EQ(QColor(image->pixel(10, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(image->pixel(70, 10)), QColor(Qt::green));
    EXPECT_EQ(QColor(image->pixel(10, 50)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image->pixel(70, 50)), QColor(Qt::yellow));
}

TEST(ScreenshotTest, TakesAPartOfAnItemInItsOwnCoordinates)
{
    QQuickWindow window;
    window.resize(80, 60);
    QQmlComponent component(&uicore::sharedQmlEngine(), testDataUrl("Quarters.qml"));
    // The item is declared after the window, so it is destroyed first and never outlives the
    // window it is parented into.
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(item);
    item->setParentItem(window.contentItem());

    // The rectangle is the bottom-right quarter of the 80 by 60 item, so every pixel sampled from
    // it is yellow.
    const std::optional<QImage> part = uicore::Screenshot::of(item.get(), QRectF(40, 30, 40, 30));

    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->size(), QSize(40, 30));
    EXPECT_EQ(QColor(part->pixel(5, 5)), QColor(Qt::yellow));
    EXPECT_EQ(uicore::ImageMeasurements::scaledSize(*part), QSizeF(40, 30));
    EXPECT_EQ(uicore::ImageMeasurements::aspectRatio(*part), (util::AspectRatio {40, 30}));
}

TEST(ScreenshotTest, AnItemOutsideAnyWindowGivesNothingAndSaysSo)
{
    // Without a window the item cannot be rendered, and the call reports this by returning nothing
    // and printing exactly one error line.
    QQuickItem orphan;
    orphan.setSize(QSizeF(10, 10));

    const util::StandardOutputCapture printed;
    const std::optional<QImage> image = uicore::Screenshot::of(&orphan);

    EXPECT_FALSE(image.has_value());
    ASSERT_EQ(printed.lines().size(), 1);
    EXPECT_TRUE(
        printed.lines().first().startsWith(QStringLiteral("*** Error: no bitmap rep for view: QQuickItem")))
        << printed.lines().first().toStdString();
}

TEST(ImageMeasurementsTest, ScaledSizeIsTheSizeInDevicePixels)
{
    // At device pixel ratio 2, an image of 200 by 100 pixels is 100 by 50 logical units, while
    // scaledSize reports the pixel size.
    QImage retina(200, 100, QImage::Format_RGB32);
    retina.setDevicePixelRatio(2);

    EXPECT_EQ(uicore::ImageMeasurements::logicalSize(retina), QSizeF(100, 50));
    EXPECT_EQ(uicore::ImageMeasurements::scaledSize(retina), QSizeF(200, 100));
    EXPECT_DOUBLE_EQ(uicore::ImageMeasurements::scale(retina), 2);
}
