/*
 * Turns a pinch's running magnification and rotation into an object's absolute scale and rotation,
 * relative to the values captured when the gesture began. Changes are reported only after the
 * movement first passes a threshold, and the scale is reported only while it stays strictly
 * between CanvasMetrics' bounds.
 */
#include "Recorder/CanvasViews/PinchGesture.h"

#include "Recorder/Canvas/CanvasMetrics.h"

#include <cmath>

namespace tarnvik::recorder {

PinchGesture::PinchGesture(double startScale, Angle startRotation)
    : m_startScale(startScale), m_startRadians(startRotation.inRadians())
{
}

PinchGesture::Change PinchGesture::update(double magnification, double rotationRadians)
{
    // Non-finite input from the gesture source changes nothing and does not count toward
    // recognition.
    if (!std::isfinite(magnification) || !std::isfinite(rotationRadians))
        return {};
    // Once recognised, the gesture stays recognised, so later small movements back toward 1× and
    // 0° still apply.
    m_isRecognised = m_isRecognised || std::abs(magnification - 1) >= minimumScaleDelta
        || std::abs(rotationRadians) >= minimumAngleDeltaRadians;
    if (!m_isRecognised)
        return {};
    Change change;
    const double scale = m_startScale * magnification;
    // Example: with a start scale of 2, a magnification of 6 gives 12. That is outside the bounds,
    // so only the rotation is reported.
    if (scale > CanvasMetrics::minimumScale && scale < CanvasMetrics::maximumScale)
        change.scale = scale;
    change.rotation = Angle::radians(m_startRadians + rotationRadians);
    return change;
}

} // namespace tarnvik::recorder
