/*
 * Works out the size an image object takes on the canvas. imageFrameSize chooses a frame from the
 * presentation mode and the picture's orientation, and imageDrawnSize multiplies that frame by the
 * object's scale when the object floats.
 */
#include "Recorder/CanvasViews/ImageFrame.h"

#include <algorithm>

namespace tarnvik::recorder {

namespace {

constexpr double imageShareOfCanvas = 0.6;

} // namespace

QSizeF imageFrameSize(const QSizeF& pictureSize, const QSizeF& maxSize, CanvasObject::PresentationMode mode)
{
    if (mode == CanvasObject::PresentationMode::fullScreen)
        return maxSize;
    const double width = pictureSize.width();
    const double height = pictureSize.height();
    // Writing the test as negated comparisons also rejects NaN widths and heights, which a plain
    // `<= 0` test would let through.
    if (!(width > 0) || !(height > 0))
        return {0, 0};
    if (width > height) {
        const double frameWidth = imageShareOfCanvas * maxSize.width();
        // Example: a 400×200 picture on a 1000×800 canvas gets a frame 600 wide and 600 × 200 /
        // 400 = 300 high.
        return {frameWidth, frameWidth * height / width};
    }
    if (height > width) {
        const double frameHeight = imageShareOfCanvas * maxSize.height();
        return {frameHeight * width / height, frameHeight};
    }
    // A square picture uses the shorter canvas side so that it fits both ways: on a 1000×800
    // canvas it gets 0.6 × 800 = 480 by 480.
    const double side = imageShareOfCanvas * std::min(maxSize.width(), maxSize.height());
    return {side, side};
}

QSizeF imageDrawnSize(const QSizeF& pictureSize, const QSizeF& maxSize, const CanvasObject& object)
{
    const QSizeF frame = imageFrameSize(pictureSize, maxSize, object.presentationMode);
    return object.isFloating() ? frame * object.scale() : frame;
}

} // namespace tarnvik::recorder
