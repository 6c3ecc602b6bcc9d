#pragma once

#include <QSize>
#include <QSizeF>

namespace tarnvik::platform {

// The size in device pixels of an area measured in points on a display with this pixel ratio, cut
// down to even numbers (H.264's 4:2:0 pictures need them). What the screen input grabs and what the
// movie's frame is, so that they match and no frame is scaled.
QSize evenDevicePixelSize(const QSizeF& points, double devicePixelRatio);

} // namespace tarnvik::platform
