#pragma once

#include "Recorder/Canvas/Angle.h"

#include <optional>

namespace tarnvik::recorder {

// Scaling and turning an object with two fingers (or a touchpad's pinch). The gesture reports its
// magnification and rotation measured from its own start; the object's scale and angle follow them
// relative to what the object had when the gesture began, so a second pinch continues from the size
// the first one left instead of snapping back to 1×.
class PinchGesture {
public:
    // The gesture is recognised once the magnification has moved this far from 1 or the rotation
    // this far from 0; smaller movements change nothing.
    static constexpr double minimumScaleDelta = 0.1;
    static constexpr double minimumAngleDeltaRadians = 0.17453292519943295; // 10 degrees

    struct Change {
        std::optional<double> scale; // absent: the scale stays
        std::optional<Angle> rotation; // absent: the rotation stays
    };

    // A gesture on an object with this scale and rotation.
    PinchGesture(double startScale, Angle startRotation);

    // The object's new scale and rotation for the gesture's magnification and rotation (radians)
    // since its start. Nothing changes before the gesture is recognised; the scale stays where the
    // result would leave CanvasMetrics' bounds, both excluded (0.25 < scale < 10). The rotation is
    // stored in radians.
    Change update(double magnification, double rotationRadians);

private:
    double m_startScale;
    double m_startRadians;
    bool m_isRecognised = false;
};

} // namespace tarnvik::recorder
