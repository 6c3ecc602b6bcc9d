#pragma once

#include "Util/AspectRatio.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstddef>

namespace tarnvik::util {

// Small geometry on Qt's double-precision types. Coordinates have their origin at the top left and y
// grows downwards, so a rectangle's top edge is its minimum y.

bool isPortrait(const QRectF& rect);
bool isLandscape(const QRectF& rect);
bool isSquare(const QRectF& rect);
AspectRatio aspectRatio(const QRectF& rect);
QPointF midPoint(const QRectF& rect);
QPointF maxPoint(const QRectF& rect);
// The origin that would centre a rectangle of this size on the point.
QPointF centerOffset(const QRectF& rect, const QPointF& point);
// A rectangle of this size centred in the container.
QRectF centered(const QRectF& rect, const QRectF& container);

// Bands of the given thickness along each edge and around each corner, half inside and half outside
// the rectangle. The edge bands stop half a thickness short of the corners, so the eight tile the
// outline without overlapping. They do not clamp: a thickness wider than the rectangle gives negative
// widths.
QRectF topBand(const QRectF& rect, double size);
QRectF bottomBand(const QRectF& rect, double size);
QRectF leftBand(const QRectF& rect, double size);
QRectF rightBand(const QRectF& rect, double size);
QRectF topLeftBand(const QRectF& rect, double size);
QRectF topRightBand(const QRectF& rect, double size);
QRectF bottomRightBand(const QRectF& rect, double size);
QRectF bottomLeftBand(const QRectF& rect, double size);

AspectRatio aspectRatio(const QSizeF& size);
bool isPortrait(const QSizeF& size);
// For log lines: "1920.0⨯1080.0".
QString sizeText(const QSizeF& size);

// Hashes x, then y, so that 0.0 and -0.0 hash alike; for std::unordered_set<QPointF, PointHash>.
struct PointHash {
    std::size_t operator()(const QPointF& point) const noexcept;
};

} // namespace tarnvik::util
