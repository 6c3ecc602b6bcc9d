#pragma once

#include "Util/AspectRatio.h"

#include <QImage>
#include <QSizeF>

namespace tarnvik::uicore {

// An image's size in logical pixels (points) and in device pixels. A picture grabbed from a window
// carries the screen's device pixel ratio: its pixel size is its logical size times that ratio.
struct ImageMeasurements {
    static QSizeF logicalSize(const QImage& image) { return image.deviceIndependentSize(); }
    static double scale(const QImage& image) { return image.devicePixelRatio(); }
    // The size in device pixels: what a movie of the picture is made at.
    static QSizeF scaledSize(const QImage& image) { return QSizeF(image.size()); }
    static util::AspectRatio aspectRatio(const QImage& image)
    {
        return util::AspectRatio::fromSize(logicalSize(image));
    }
};

} // namespace tarnvik::uicore
