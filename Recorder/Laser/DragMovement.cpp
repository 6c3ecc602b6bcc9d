/*
 * Classifies a drag's velocity into one of eight directions and whether it is a flick, with larger
 * thresholds for velocities and smaller ones when useDelta marks a per-event movement. It also
 * renders both classifications in a one-line description for logs.
 */
#include "Recorder/Laser/DragMovement.h"

#include "Util/DecimalText.h"

#include <cmath>

namespace tarnvik::recorder {

namespace {
// Below this magnitude an axis counts as still: (300, 40) reads right and (300, 250) reads
// bottomRight.
constexpr double directionThreshold = 200;
// The same rule for a per-event movement, where (60, 40) already reads right and (60, 60)
// bottomRight.
constexpr double directionThresholdForDelta = 50;
// A flick needs either axis strictly above this: (900, 0) is a flick, (800, 0) is not.
constexpr double flickThreshold = 800;
constexpr double flickThresholdForDelta = 200;

// Spelled out as true or false for the description.
QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

DragMovement::Direction DragMovement::direction() const
{
    const double threshold = useDelta ? directionThresholdForDelta : directionThreshold;
    const double x = velocity.x();
    const double y = velocity.y();
    // The comparisons are strict, so a vertical part of exactly the threshold is no longer small.
    // A zero velocity lands here and reads right, because 0 is not negative.
    if (std::abs(y) < threshold)
        return x < 0 ? Direction::left : Direction::right;
    if (std::abs(x) < threshold)
        return y < 0 ? Direction::up : Direction::down;
    if (x < 0)
        return y < 0 ? Direction::topLeft : Direction::bottomLeft;
    return y < 0 ? Direction::topRight : Direction::bottomRight;
}

bool DragMovement::isFlick() const
{
    const double threshold = useDelta ? flickThresholdForDelta : flickThreshold;
    // One fast axis is enough; a diagonal of (700, 700) is not a flick without delta even though
    // its length exceeds the threshold.
    return std::abs(velocity.x()) > threshold || std::abs(velocity.y()) > threshold;
}

QString DragMovement::description() const
{
    return QStringLiteral("<DragMovement velocity: (%1, %2), direction: %3, isFlick? %4, using delta? %5>")
        .arg(util::decimalText(velocity.x()), util::decimalText(velocity.y()), directionName(direction()),
            yesNo(isFlick()), yesNo(useDelta));
}

QString directionName(DragMovement::Direction direction)
{
    switch (direction) {
    case DragMovement::Direction::up:
        return QStringLiteral("up");
    case DragMovement::Direction::down:
        return QStringLiteral("down");
    case DragMovement::Direction::left:
        return QStringLiteral("left");
    case DragMovement::Direction::right:
        return QStringLiteral("right");
    case DragMovement::Direction::topLeft:
        return QStringLiteral("topLeft");
    case DragMovement::Direction::topRight:
        return QStringLiteral("topRight");
    case DragMovement::Direction::bottomLeft:
        return QStringLiteral("bottomLeft");
    case DragMovement::Direction::bottomRight:
        return QStringLiteral("bottomRight");
    }
    // Reached only by a value outside the eight named directions.
    return QStringLiteral("unknown");
}

} // namespace tarnvik::recorder
