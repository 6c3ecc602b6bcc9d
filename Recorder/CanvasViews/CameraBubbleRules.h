#pragma once

#include "Platform/Capture/CaptureDevice.h"
#include "Recorder/Canvas/CameraPosition.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tarnvik::recorder {

// The rules of the camera bubble on a slide, apart from the scene: how a drag moves it, when a drag's
// end is a fling that sends it into a corner, how the canvas's size keeps it inside, and the texts of
// its camera menu. Canvas points, origin at the top left.

// An anchored bubble without an offset sits this far in from its corner's edges.
inline constexpr double cameraBubbleInset = 8;
// A drag whose predicted end lies farther than this from where it ended, on either axis, is a fling.
inline constexpr double cameraFlingDistance = 200;
// How long a released drag would go on at its speed, as a flick on a desktop decelerates: the drag's
// predicted end is its last location plus its velocity times this.
inline constexpr double cameraFlingProjectionSeconds = 0.5;

QPointF predictedEndLocation(const QPointF& location, const QPointF& velocityPointsPerSecond);
bool isCameraFling(const QPointF& location, const QPointF& predictedEnd);

// Where the bubble is drawn relative to the place its anchor's alignment gives it: full screen none;
// floating its offset, or without one the anchor's inward offset of 8 points (none without anchor).
QSizeF cameraDisplayOffset(const CameraPosition& position);

// The bubble's frame on a canvas of this size: full screen the whole canvas; floating a square of
// the camera size placed by its anchor's alignment (centred without one) and moved by the offset above.
QRectF cameraBubbleFrame(const CameraPosition& position, const QSizeF& canvasSize);

// A drag moved the bubble by `increment` since its previous change: the offset grows by it (an
// anchored bubble keeps its anchor, and the drag offset takes the place of the 8-point inset).
void moveCamera(CameraPosition& position, const QSizeF& increment);
// The drag ended. A fling anchors the bubble to the corner of the canvas (at the origin, of the
// canvas's size) that holds the predicted end, without offset; otherwise the bubble stays where it
// was dropped, measured from the canvas centre. The mode never changes.
void endCameraDrag(
    CameraPosition& position, const QPointF& location, const QPointF& predictedEnd, const QRectF& canvasRect);
// Keeps a floating bubble without anchor inside a canvas of this size: its centre at most half the
// canvas less half a bubble from the centre. Anchored and full-screen positions are left alone.
void clampCameraOffset(CameraPosition& position, const QSizeF& canvasSize);

// The camera menu's title of a device: "✔  name" for the current camera, " name" for the others.
QString cameraMenuTitle(
    const platform::CaptureDevice& device, const std::optional<platform::CaptureDevice>& current);

} // namespace tarnvik::recorder
