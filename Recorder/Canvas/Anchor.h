#pragma once

#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace tarnvik::recorder {

// The nine places of a rectangle to which a canvas object or the camera bubble is tied.
enum class Anchor {
    topLeft = 1,
    top,
    topRight,
    left,
    center,
    right,
    bottomLeft,
    bottom,
    bottomRight,
};

// "Top-left", "Center", …
QString displayName(Anchor anchor);

// The displacement that leads from the anchored edge or corner into the rectangle by `distance` on
// each axis the anchor fixes: a top-left anchor moves right and down, the centre not at all.
QSizeF offset(Anchor anchor, double distance);

Qt::Alignment alignment(Anchor anchor);

// The corner quadrant of `rect` that holds the point, measuring the left and top halves from 0 (callers
// pass a rectangle at the origin). A point outside falls into the nearest corner; one on a midline (or
// with a coordinate that is not a number) gives the centre and an error line.
Anchor cornerAnchor(const QPointF& point, const QRectF& rect);

// {"topLeft":{}}
QJsonObject toJson(Anchor anchor);
Anchor anchorFromJson(const QJsonValue& value, const QString& codingPath = {});

} // namespace tarnvik::recorder
