#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

namespace tarnvik::testing {

// Reading, clicking and drawing Qt Quick views in tests.

// Every text a view's items carry ("text" properties), visible or not, in tree order.
QStringList textsOf(const QQuickItem* root);

// Clicks the item of the window with this object name in its centre; false when there is none.
bool clickItem(QQuickWindow& window, const QString& objectName);

// Draws the window and saves the picture under the test's working folder as <name>.png.
QImage grabAndSave(QQuickWindow& window, const QString& name);

// The number of different colours in the picture, up to `limit`.
int colourCount(const QImage& image, int limit = 64);

} // namespace tarnvik::testing
