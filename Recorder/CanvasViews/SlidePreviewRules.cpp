/*
 * Computes the thumbnail scale, refusing canvas heights that would give a useless factor.
 */
#include "Recorder/CanvasViews/SlidePreviewRules.h"

#include <cmath>

namespace tarnvik::recorder {

std::optional<double> previewScale(double thumbnailHeight, double canvasHeight)
{
    // !(h > 0) also rejects NaN; for example, a 120-point thumbnail over a 1080-point canvas gives
    // about 0.111.
    if (!(canvasHeight > 0) || !std::isfinite(canvasHeight) || !std::isfinite(thumbnailHeight))
        return std::nullopt;
    return thumbnailHeight / canvasHeight;
}

} // namespace tarnvik::recorder
