#include "Tarnvik/ScreenRecorder/RegionGeometry.h"

#include "Util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarnvik::app {

namespace {

// One axis of a rectangle, from `low` to `high`.
struct Span {
    double low;
    double high;

    double length() const { return high - low; }
};

// The span from the side that stays (`fixed`) to the side that moves, on whole points, at least
// `minimum` long: a span too short grows from the fixed side towards the moving one.
Span spanFrom(double fixed, double moving, double minimum)
{
    Span span {std::floor(std::min(fixed, moving)), std::ceil(std::max(fixed, moving))};
    if (span.length() < minimum) {
        if (moving >= fixed)
            span = {span.low, span.low + minimum};
        else
            span = {span.high - minimum, span.high};
    }
    return span;
}

// A resized span cut at the bounds; a span the cut left shorter than the minimum (or never inside)
// is moved back in to the minimum length, never longer than the bounds.
Span cutInto(Span span, Span bounds, double minimum)
{
    const double length = std::min(minimum, bounds.length());
    const Span cut {std::max(span.low, bounds.low), std::min(span.high, bounds.high)};
    if (cut.length() >= length)
        return cut;
    const double low = std::clamp(cut.low, bounds.low, bounds.high - length);
    return {low, low + length};
}

// A moved span pushed back inside the bounds, keeping its length where it fits.
Span pushInto(Span span, Span bounds)
{
    if (span.length() >= bounds.length())
        return bounds;
    if (span.low < bounds.low)
        return {bounds.low, bounds.low + span.length()};
    if (span.high > bounds.high)
        return {bounds.high - span.length(), bounds.high};
    return span;
}

Span horizontal(const QRectF& rect)
{
    return {rect.left(), rect.left() + rect.width()};
}

Span vertical(const QRectF& rect)
{
    return {rect.top(), rect.top() + rect.height()};
}

QRectF rectOf(Span x, Span y)
{
    return {x.low, y.low, x.length(), y.length()};
}

bool inBand(const QRectF& band, const QPointF& point)
{
    return point.x() >= band.left() && point.x() < band.left() + band.width() && point.y() >= band.top()
        && point.y() < band.top() + band.height();
}

} // namespace

Anchor RegionGeometry::anchor(const QPointF& point, const QRectF& region)
{
    const double s = bandThickness;
    const std::pair<QRectF, Anchor> bands[] = {
        {util::topBand(region, s), Anchor::top},
        {util::bottomBand(region, s), Anchor::bottom},
        {util::leftBand(region, s), Anchor::left},
        {util::rightBand(region, s), Anchor::right},
        {util::topLeftBand(region, s), Anchor::topLeft},
        {util::topRightBand(region, s), Anchor::topRight},
        {util::bottomLeftBand(region, s), Anchor::bottomLeft},
        {util::bottomRightBand(region, s), Anchor::bottomRight},
        {region, Anchor::inside},
    };
    for (const auto& [band, anchor] : bands) {
        if (inBand(band, point))
            return anchor;
    }
    return Anchor::outside;
}

QRectF RegionGeometry::draggedRegion(
    const DragSession& drag, const QRectF& startRect, const QRectF& currentRect, const QRectF& bounds)
{
    const Span boundsX = horizontal(bounds);
    const Span boundsY = vertical(bounds);
    if (drag.anchor == Anchor::inside) {
        // Whole points, halves away from zero.
        const QRectF moved = currentRect.translated(std::round(drag.endPoint.x() - drag.previousPoint.x()),
            std::round(drag.endPoint.y() - drag.previousPoint.y()));
        return rectOf(pushInto(horizontal(moved), boundsX), pushInto(vertical(moved), boundsY));
    }

    const Span startX = horizontal(startRect);
    const Span startY = vertical(startRect);
    const double dx = drag.endPoint.x() - drag.startPoint.x();
    const double dy = drag.endPoint.y() - drag.startPoint.y();
    // Per axis, the side that stays and where the moving side is now. An axis the drag leaves alone
    // keeps its span (grown to the minimum from its low side).
    double fixedX = startX.low, movingX = startX.high;
    double fixedY = startY.low, movingY = startY.high;
    switch (drag.anchor) {
    case Anchor::inside:
        break;
    case Anchor::outside:
        fixedX = drag.startPoint.x(), movingX = drag.endPoint.x();
        fixedY = drag.startPoint.y(), movingY = drag.endPoint.y();
        break;
    case Anchor::top:
        fixedY = startY.high, movingY = startY.low + dy;
        break;
    case Anchor::bottom:
        movingY = startY.high + dy;
        break;
    case Anchor::left:
        fixedX = startX.high, movingX = startX.low + dx;
        break;
    case Anchor::right:
        movingX = startX.high + dx;
        break;
    case Anchor::topLeft:
        fixedX = startX.high, movingX = startX.low + dx;
        fixedY = startY.high, movingY = startY.low + dy;
        break;
    case Anchor::topRight:
        movingX = startX.high + dx;
        fixedY = startY.high, movingY = startY.low + dy;
        break;
    case Anchor::bottomLeft:
        fixedX = startX.high, movingX = startX.low + dx;
        movingY = startY.high + dy;
        break;
    case Anchor::bottomRight:
        // The corner follows the pointer itself, not the region's corner moved by the drag.
        movingX = drag.endPoint.x();
        movingY = drag.endPoint.y();
        break;
    }
    return rectOf(cutInto(spanFrom(fixedX, movingX, minimumSize.width()), boundsX, minimumSize.width()),
        cutInto(spanFrom(fixedY, movingY, minimumSize.height()), boundsY, minimumSize.height()));
}

QRectF RegionGeometry::keptInside(const QRectF& region, const QRectF& bounds)
{
    const Span x = horizontal(region);
    const Span y = vertical(region);
    return rectOf(pushInto(spanFrom(x.low, x.high, minimumSize.width()), horizontal(bounds)),
        pushInto(spanFrom(y.low, y.high, minimumSize.height()), vertical(bounds)));
}

QRectF RegionGeometry::nudged(const QRectF& region, const QPointF& step, const QRectF& bounds)
{
    return keptInside(region.translated(step), bounds);
}

QRectF RegionGeometry::defaultRegion(const QSizeF& bounds)
{
    return {(bounds.width() - defaultSize.width()) / 2, (bounds.height() - defaultSize.height()) / 2,
        defaultSize.width(), defaultSize.height()};
}

QRectF RegionGeometry::recordable(const QRectF& region, const QRectF& screen, double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const auto recordableSpan = [ratio](Span span, Span bounds, double minimum) {
        span = cutInto(spanFrom(span.low, span.high, minimum), bounds, minimum);
        // Whole device pixels, an even number of them, inside the screen's pixels.
        const double boundsLow = std::ceil(bounds.low * ratio - 1e-6);
        const double boundsHigh = std::floor(bounds.high * ratio + 1e-6);
        double low = std::max(std::round(span.low * ratio), boundsLow);
        const double length =
            double(std::int64_t(std::floor(span.length() * ratio + 1e-6)) & ~std::int64_t(1));
        if (low + length > boundsHigh)
            low = boundsHigh - length;
        return Span {low / ratio, (low + length) / ratio};
    };
    return rectOf(recordableSpan(horizontal(region), horizontal(screen), minimumSize.width()),
        recordableSpan(vertical(region), vertical(screen), minimumSize.height()));
}

} // namespace tarnvik::app
