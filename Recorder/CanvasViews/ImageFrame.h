#pragma once

#include "Recorder/Canvas/CanvasObject.h"

#include <QSizeF>

namespace tarnvik::recorder {

// How big an image object is laid out on a canvas of `maxSize`: full screen the whole canvas;
// floating, 60 % of the canvas along the picture's longer side (the shorter canvas side for a square
// picture) at the picture's aspect ratio. The object's scale is not part of it: the object view
// scales every floating image by it once (imageDrawnSize), square pictures included. Zero for a
// picture without size.
QSizeF imageFrameSize(const QSizeF& pictureSize, const QSizeF& maxSize, CanvasObject::PresentationMode mode);

// The size the image object shows on the canvas: its frame, times its scale when it floats.
QSizeF imageDrawnSize(const QSizeF& pictureSize, const QSizeF& maxSize, const CanvasObject& object);

} // namespace tarnvik::recorder
