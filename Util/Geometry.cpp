/*
 * Small pure functions on Qt's floating-point rectangles, sizes and points: orientation tests,
 * derived points, centring, eight band rectangles straddling a rectangle's edges and corners, a
 * size label and a point hash. Nothing is shared between calls.
 */
#include "Util/Geometry.h"

#include "Util/DecimalText.h"

#include <functional>

namespace tarnvik::util {

bool isPortrait(const QRectF& rect)
{
    return rect.width() < rect.height();
}
bool isLandscape(const QRectF& rect)
{
    return rect.width() > rect.height();
}
bool isSquare(const QRectF& rect)
{
    // An exact floating-point comparison, so 100 by 100.0000001 is not square.
    return rect.width() == rect.height();
}
AspectRatio aspectRatio(const QRectF& rect)
{
    return {rect.width(), rect.height()};
}
QPointF midPoint(const QRectF& rect)
{
    return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2};
}
QPointF maxPoint(const QRectF& rect)
{
    return {rect.x() + rect.width(), rect.y() + rect.height()};
}

QPointF centerOffset(const QRectF& rect, const QPointF& point)
{
    // Only the rectangle's size is used, never its origin. For a 100×40 rectangle and the point
    // (300, 200), the result is (250, 180).
    return {point.x() - rect.width() / 2, point.y() - rect.height() / 2};
}

QRectF centered(const QRectF& rect, const QRectF& container)
{
    // For a 100×40 rectangle in (0, 0, 300, 200), the result is (100, 80, 100, 40).
    return {container.x() + (container.width() - rect.width()) / 2,
        container.y() + (container.height() - rect.height()) / 2, rect.width(), rect.height()};
}

namespace {

double minX(const QRectF& rect)
{
    return rect.x();
}
double minY(const QRectF& rect)
{
    return rect.y();
}
double maxX(const QRectF& rect)
{
    return rect.x() + rect.width();
}
double maxY(const QRectF& rect)
{
    return rect.y() + rect.height();
}

} // namespace

QRectF topBand(const QRectF& r, double s)
{
    // For r = (0, 0, 100, 50) and s = 10, this gives (5, −5, 90, 10), spanning x 5 to 95. That is
    // where topLeftBand (−5, −5, 10, 10) and topRightBand (95, −5, 10, 10) end and begin.
    return {minX(r) + s / 2, minY(r) - s / 2, r.width() - s, s};
}
QRectF bottomBand(const QRectF& r, double s)
{
    return {minX(r) + s / 2, maxY(r) - s / 2, r.width() - s, s};
}
QRectF leftBand(const QRectF& r, double s)
{
    // With the same r and s, this gives (−5, 5, 10, 40), spanning y 5 to 45 between the two left
    // corner bands.
    return {minX(r) - s / 2, minY(r) + s / 2, s, r.height() - s};
}
QRectF rightBand(const QRectF& r, double s)
{
    return {maxX(r) - s / 2, minY(r) + s / 2, s, r.height() - s};
}
QRectF topLeftBand(const QRectF& r, double s)
{
    return {minX(r) - s / 2, minY(r) - s / 2, s, s};
}
QRectF topRightBand(const QRectF& r, double s)
{
    return {maxX(r) - s / 2, minY(r) - s / 2, s, s};
}
QRectF bottomRightBand(const QRectF& r, double s)
{
    return {maxX(r) - s / 2, maxY(r) - s / 2, s, s};
}
QRectF bottomLeftBand(const QRectF& r, double s)
{
    return {minX(r) - s / 2, maxY(r) - s / 2, s, s};
}

AspectRatio aspectRatio(const QSizeF& size)
{
    return {size.width(), size.height()};
}
bool isPortrait(const QSizeF& size)
{
    return size.width() < size.height();
}

QString sizeText(const QSizeF& size)
{
    // The width and height joined by a single character, with no spaces, as in the header's
    // example.
    return decimalText(size.width()) + QChar(0x2A2F) + decimalText(size.height());
}

std::size_t PointHash::operator()(const QPointF& point) const noexcept
{
    // Adding 0.0 turns -0.0 into 0.0, which std::hash would otherwise tell apart.
    const std::size_t x = std::hash<double>()(point.x() + 0.0);
    const std::size_t y = std::hash<double>()(point.y() + 0.0);
    // y's hash is mixed with shifted copies of x's before the xor, so swapped coordinates such as
    // (1, 2) and (2, 1) need not collide.
    return x ^ (y + 0x9e3779b97f4a7c15ULL + (x << 6) + (x >> 2));
}

} // namespace tarnvik::util
