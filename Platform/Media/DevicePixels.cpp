#include "Platform/Media/DevicePixels.h"

#include <cmath>

namespace tarnvik::platform {

QSize evenDevicePixelSize(const QSizeF& points, double devicePixelRatio)
{
    // A hair under a whole pixel still counts as the whole one (801 points times 1.0000001).
    const auto even = [](double pixels) { return int(std::floor(pixels + 1e-6)) & ~1; };
    return QSize(even(points.width() * devicePixelRatio), even(points.height() * devicePixelRatio));
}

} // namespace tarnvik::platform
