#pragma once

#include <optional>

namespace tarnvik::recorder {

// The factor that fits a canvas of `canvasHeight` points into a thumbnail `thumbnailHeight` high.
// Nothing while the canvas has no height yet (before the slide container's first layout): such a
// thumbnail is not drawn, rather than drawn at an infinite or undefined scale.
std::optional<double> previewScale(double thumbnailHeight, double canvasHeight);

} // namespace tarnvik::recorder
