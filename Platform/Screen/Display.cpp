/*
 * Converts the pixel frame to points by dividing every edge by the ratio, e.g. 3840 pixels wide at
 * 2 gives 1920 points.
 */
#include "Platform/Screen/Display.h"

namespace tarnvik::platform {

QRectF Display::frame() const
{
    return QRectF(pixelFrame.x() / devicePixelRatio, pixelFrame.y() / devicePixelRatio,
        pixelFrame.width() / devicePixelRatio, pixelFrame.height() / devicePixelRatio);
}

} // namespace tarnvik::platform
