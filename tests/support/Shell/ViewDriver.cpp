/*
 * Helpers for reading Qt Quick item trees and pictures. Text collection walks children depth
 * first, clicks go through QTest to an item's centre in scene coordinates, and colour counting
 * samples the picture sparsely and stops early.
 */
#include "tests/support/Shell/ViewDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QTest>

namespace tarnvik::testing {

QStringList textsOf(const QQuickItem* root)
{
    QStringList texts;
    if (!root)
        return texts;
    // Items without a text property, or with an empty one, add nothing, but their children are
    // still visited.
    const QVariant text = root->property("text");
    if (text.isValid() && !text.toString().isEmpty())
        texts.append(text.toString());
    for (const QQuickItem* child : root->childItems())
        texts.append(textsOf(child));
    return texts;
}

bool clickItem(QQuickWindow& window, const QString& objectName)
{
    // findChild searches the content item's descendants recursively and returns the first match.
    const auto* item = window.contentItem()->findChild<QQuickItem*>(objectName);
    if (!item)
        return false;
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, center.toPoint());
    return true;
}

QImage grabAndSave(QQuickWindow& window, const QString& name)
{
    const QImage image = window.grabWindow();
    // The file goes into the folder of the test executable; the picture is returned whether or not
    // saving worked.
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
    return image;
}

int colourCount(const QImage& image, int limit)
{
    QSet<QRgb> colours;
    // Every second pixel in each direction is read, so a 100×100 picture gives 2500 samples.
    // Counting stops once `limit` colours are found, so the result never exceeds `limit`.
    for (int y = 0; y < image.height() && colours.size() < limit; y += 2) {
        for (int x = 0; x < image.width() && colours.size() < limit; x += 2)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

} // namespace tarnvik::testing
