/*
 * Turns an offset into the bubble's frame for a given region (place) and turns a frame back into
 * an offset (measure), so that a bubble keeps its distance from its nearer corner as the region
 * changes.
 */
#include "Tarnvik/ScreenRecorder/RegionCameraOffset.h"

#include <algorithm>

namespace tarnvik::app {

QRectF RegionCameraOffset::place(const QSizeF& bubble, const QRectF& region) const
{
    const double right = region.left() + region.width();
    const double bottom = region.top() + region.height();
    const double x = xEdge == Edge::max ? right - bubble.width() - xOffset : region.left() + xOffset;
    const double y = yEdge == Edge::max ? bottom - bubble.height() - yOffset : region.top() + yOffset;
    return {QPointF(x, y), bubble};
}

RegionCameraOffset RegionCameraOffset::measure(const QRectF& bubble, const QRectF& region)
{
    const double left = bubble.left() - region.left();
    const double right = (region.left() + region.width()) - (bubble.left() + bubble.width());
    const double top = bubble.top() - region.top();
    const double bottom = (region.top() + region.height()) - (bubble.top() + bubble.height());
    RegionCameraOffset offset;
    // For region (0, 0, 100, 100) and bubble (10, 70, 20, 20), left 10 beats right 70 and bottom
    // 10 beats top 70, so the offset is 10 from the left and 10 from the bottom; place then gives
    // y = 100 − 20 − 10 = 70 again.
    offset.xEdge = left < right ? Edge::min : Edge::max;
    offset.xOffset = std::min(left, right);
    offset.yEdge = bottom < top ? Edge::max : Edge::min;
    offset.yOffset = std::min(top, bottom);
    return offset;
}

} // namespace tarnvik::app
