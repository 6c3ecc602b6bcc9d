/*
 * Pure functions on CameraPosition values and canvas geometry, which CameraBubble calls with the
 * current slide's position. A drag grows the offset; the drag's end either anchors the bubble to a
 * corner or unanchors it; and a size change clamps the offset. cameraBubbleFrame turns the result
 * into the square that is drawn.
 */
#include "Recorder/CanvasViews/CameraBubbleRules.h"

#include "Recorder/Canvas/CanvasMetrics.h"

#include <cmath>

namespace tarnvik::recorder {

QPointF predictedEndLocation(const QPointF& location, const QPointF& velocityPointsPerSecond)
{
    // Ending at (100, 100) while moving at (600, 0) points a second projects to (100 + 300, 100) =
    // (400, 100).
    return location + velocityPointsPerSecond * cameraFlingProjectionSeconds;
}

bool isCameraFling(const QPointF& location, const QPointF& predictedEnd)
{
    // One axis alone is enough: in the example above, x moved 300, which is more than 200, so it
    // is a fling.
    return std::abs(predictedEnd.x() - location.x()) > cameraFlingDistance
        || std::abs(predictedEnd.y() - location.y()) > cameraFlingDistance;
}

QSizeF cameraDisplayOffset(const CameraPosition& position)
{
    if (position.mode == CanvasObject::PresentationMode::fullScreen)
        return {0, 0};
    // An explicit offset replaces the anchor's inset rather than adding to it.
    if (position.offset())
        return *position.offset();
    return position.anchor ? offset(*position.anchor, cameraBubbleInset) : QSizeF(0, 0);
}

QRectF cameraBubbleFrame(const CameraPosition& position, const QSizeF& canvasSize)
{
    if (position.mode == CanvasObject::PresentationMode::fullScreen)
        return QRectF(QPointF(0, 0), canvasSize);
    const double side = CanvasMetrics::defaultCameraSize;
    const Qt::Alignment placement = position.anchor ? alignment(*position.anchor) : Qt::AlignCenter;
    // The origin starts centred and snaps to the edge on each axis the alignment names. With side
    // s on an 800 by 600 canvas, a top-right anchor puts the origin at (800 − s, 0) before the
    // offset is added.
    QPointF origin((canvasSize.width() - side) / 2, (canvasSize.height() - side) / 2);
    if (placement & Qt::AlignLeft)
        origin.setX(0);
    else if (placement & Qt::AlignRight)
        origin.setX(canvasSize.width() - side);
    if (placement & Qt::AlignTop)
        origin.setY(0);
    else if (placement & Qt::AlignBottom)
        origin.setY(canvasSize.height() - side);
    const QSizeF moved = cameraDisplayOffset(position);
    return QRectF(origin + QPointF(moved.width(), moved.height()), QSizeF(side, side));
}

void moveCamera(CameraPosition& position, const QSizeF& increment)
{
    position.setOffset(position.offset().value_or(QSizeF(0, 0)) + increment);
}

void endCameraDrag(
    CameraPosition& position, const QPointF& location, const QPointF& predictedEnd, const QRectF& canvasRect)
{
    if (isCameraFling(location, predictedEnd)) {
        // The corner is chosen in a rectangle at the origin with the canvas's size, so
        // predictedEnd is taken in canvas-local points.
        position.anchor = cornerAnchor(predictedEnd, QRectF(QPointF(0, 0), canvasRect.size()));
        position.setOffset(std::nullopt);
        return;
    }
    position.unanchor(canvasRect);
}

void clampCameraOffset(CameraPosition& position, const QSizeF& canvasSize)
{
    // Anchored and full-screen positions, and a floating one without an offset, are returned
    // unchanged.
    if (position.mode != CanvasObject::PresentationMode::floating || position.anchor || !position.offset())
        return;
    const double halfBubble = CanvasMetrics::defaultCameraSize / 2;
    // With a side of 200 on an 800 by 600 canvas, the limits are ±300 horizontally and ±200
    // vertically, so an offset of (350, −250) becomes (300, −200).
    const QSizeF half(canvasSize.width() / 2 - halfBubble, canvasSize.height() / 2 - halfBubble);
    QSizeF offset = *position.offset();
    if (half.width() < offset.width())
        offset.setWidth(half.width());
    else if (offset.width() < -half.width())
        offset.setWidth(-half.width());
    if (half.height() < offset.height())
        offset.setHeight(half.height());
    else if (offset.height() < -half.height())
        offset.setHeight(-half.height());
    position.setOffset(offset);
}

QString cameraMenuTitle(
    const platform::CaptureDevice& device, const std::optional<platform::CaptureDevice>& current)
{
    const QString mark = current && current->id == device.id ? QStringLiteral("\u2714 ") : QString();
    // The current camera is matched by id and gets the check mark and a space; every title then
    // gets one more space before the name.
    return mark + u' ' + device.name;
}

} // namespace tarnvik::recorder
