#pragma once

#include "Tarnvik/WindowKit/WindowPlacement.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tarnvik::app {

// One mouse drag in the region picker: where it began, the latest and the one before, and the part of
// the region it began on.
struct DragSession {
    QPointF startPoint;
    QPointF endPoint;
    QPointF previousPoint;
    Anchor anchor = Anchor::outside;

    bool operator==(const DragSession&) const = default;
};

// The region picker's arithmetic. Everything is in points with the origin at the top left and y
// growing downwards (the picker's own coordinates, or the desktop's for a recorded region); `bounds` is
// the area the region must stay in: the picker's screen.
struct RegionGeometry {
    // The width of the bands along the region's edges and around its corners that resize it.
    static constexpr double bandThickness = 20;
    // The smallest region: anything smaller is too small to see in a movie, and its handles overlap.
    static constexpr QSizeF minimumSize {64, 64};
    // The region a picker starts with when none was chosen before, centred on its screen.
    static constexpr QSizeF defaultSize {800, 600};

    // The part of the region the point touches: an edge band, then a corner square, then inside, else
    // outside (the top edge is the one at the smaller y).
    static Anchor anchor(const QPointF& point, const QRectF& region);

    // The region after the drag, from the region as the drag began (`startRect`) and as it is now
    // (`currentRect`, which a move shifts by the latest step, rounded to whole points). A drag outside
    // draws a new region from where it began; an edge or corner drag moves that edge or corner, the
    // opposite one staying put, and a drag past the opposite edge turns the region over. The result lies
    // on whole points, is at least minimumSize (grown away from the edge that stays) and lies inside
    // `bounds` (a moved region is pushed back in, a resized one cut at the bounds).
    static QRectF draggedRegion(
        const DragSession& drag, const QRectF& startRect, const QRectF& currentRect, const QRectF& bounds);

    // The region on whole points, at least minimumSize and moved inside `bounds` (a region larger than
    // the bounds becomes the bounds): a region from elsewhere (the last one chosen) made fit.
    static QRectF keptInside(const QRectF& region, const QRectF& bounds);
    // The region moved by the step (an arrow key), kept inside `bounds`.
    static QRectF nudged(const QRectF& region, const QPointF& step, const QRectF& bounds);

    // The default region of a picker over `bounds` (its size in its own coordinates).
    static QRectF defaultRegion(const QSizeF& bounds);

    // The region a recording captures, on a screen with this frame and pixel ratio: inside the screen,
    // at least minimumSize, and on whole device pixels with an even width and height (what the movie's
    // 4:2:0 pictures need), so that exactly what the user chose is recorded, unscaled.
    static QRectF recordable(const QRectF& region, const QRectF& screen, double devicePixelRatio);
};

} // namespace tarnvik::app
