#pragma once

namespace tarnvik::recorder {

// Layout sizes the canvas views share, in points.
struct CanvasMetrics {
    static constexpr double compactDesignWidthThreshold = 600;
    static constexpr double recordButtonSize = 64;
    static constexpr double controlsButtonSize = 44;
    static constexpr double objectButtonSize = 40;
    // The side of the floating camera bubble; half of it is the bubble's inset from a corner.
    static constexpr double defaultCameraSize = 160;
    static constexpr double defaultEmojiFontSize = 48;
    // The sizes the views let a person choose (pinching, the size controls): nothing smaller can be
    // drawn sensibly, nor an image much larger than the slide. The model itself keeps no bound.
    static constexpr double minimumTextSize = 2;
    static constexpr double minimumScale = 0.25;
    static constexpr double maximumScale = 10;
};

} // namespace tarnvik::recorder
