#pragma once

#include "Recorder/Canvas/CanvasObject.h"

namespace tarnvik::recorder {

// One press of a size control, the same in the window's object tools and the per-object toolbar: text
// and emoji step by 2 points of text size, images by 0.1 of scale (CanvasObject's own steps), kept
// within the sizes the views draw (CanvasMetrics: text of at least 2 points, a scale from 0.25 to 10).
// A step past a bound stops at it; one already past a bound stays. Returns whether the object changed.
bool enlargeContent(CanvasObject& object);
bool shrinkContent(CanvasObject& object);

} // namespace tarnvik::recorder
