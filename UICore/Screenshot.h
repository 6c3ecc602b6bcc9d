#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class QQmlEngine;
class QQuickItem;

namespace tarnvik::uicore {

// Pictures of views, at the screen's device pixel ratio. Main thread only.
struct Screenshot {
    // What the item shows in the rectangle (its own coordinates; the whole item when none is given).
    // Nothing, after the line "*** Error: no bitmap rep for view: <item>" on standard output, when the
    // item is not in a window that can be drawn.
    static std::optional<QImage> of(QQuickItem* item, std::optional<QRectF> rect = std::nullopt);

    // A QML view made from the component at `url`, laid out at exactly `size` in a window of its own
    // that is never shown, drawn once.
    static std::optional<QImage> of(
        QQmlEngine& engine, const QUrl& url, const QSizeF& size, const QVariantMap& initialProperties = {});
};

} // namespace tarnvik::uicore
