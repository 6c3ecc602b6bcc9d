#pragma once

#include <QRectF>
#include <QSizeF>

namespace tarnvik::app {

// Where the camera bubble sits in relation to the recorded region: its distance from the nearer of
// the region's left and right edges and from the nearer of its top and bottom edges, so that it keeps
// its corner as the region is moved or resized. Points, origin at the top left.
struct RegionCameraOffset {
    // Which edge of an axis a distance is measured from: `min` is the left or top edge (the smaller
    // coordinate), `max` the right or bottom one.
    enum class Edge {
        min = 1,
        max,
    };

    double xOffset = 8;
    Edge xEdge = Edge::min;
    double yOffset = 8;
    Edge yEdge = Edge::max;

    // 8 points in from the region's bottom-left corner.
    static constexpr RegionCameraOffset defaultOffset() { return {}; }

    // The bubble's frame for a bubble of this size and this region.
    QRectF place(const QSizeF& bubble, const QRectF& region) const;

    // The offset that keeps the bubble where it is now: the nearer edge of each axis, and the distance
    // from it (negative when the bubble reaches past that edge). A tie goes to the right edge and to the
    // top edge.
    static RegionCameraOffset measure(const QRectF& bubble, const QRectF& region);

    bool operator==(const RegionCameraOffset&) const = default;
};

} // namespace tarnvik::app
