/*
 * Turns raw media-framework numbers and orientation cases into log names, camera sort ranks and
 * rotation angles in radians. Each function is a plain switch, and a value that no case names
 * falls through to a fallback after it: an "unknown (n)" name, the "unknown" text, rank 100, false
 * or an angle of 0.
 */
#include "Util/MediaValues.h"

#include <numbers>

namespace tarnvik::util {

QString playerItemStatusName(int rawValue)
{
    // The raw int is cast without a range check, so 7 reaches no case and comes back as "unknown
    // (7)".
    switch (PlayerItemStatus(rawValue)) {
    case PlayerItemStatus::unknown:
        return QStringLiteral("unknown");
    case PlayerItemStatus::readyToPlay:
        return QStringLiteral("readyToPlay");
    case PlayerItemStatus::failed:
        return QStringLiteral("failed");
    }
    return QStringLiteral("unknown (%1)").arg(rawValue);
}

QString timeControlStatusName(int rawValue)
{
    switch (TimeControlStatus(rawValue)) {
    case TimeControlStatus::paused:
        return QStringLiteral("paused");
    case TimeControlStatus::waitingToPlayAtSpecifiedRate:
        return QStringLiteral("waiting");
    case TimeControlStatus::playing:
        return QStringLiteral("playing");
    }
    return QStringLiteral("unknown (%1)").arg(rawValue);
}

// Lower ranks sort first: front 0, back 1, unspecified 2; a number outside the enum gets 100 and
// sorts after all of them.
int sortPriority(DevicePosition position)
{
    switch (position) {
    case DevicePosition::front:
        return 0;
    case DevicePosition::back:
        return 1;
    case DevicePosition::unspecified:
        return 2;
    }
    return 100;
}

// unspecified breaks out of the switch and shares the "unknown" text with out-of-range values.
QString debugDescription(DevicePosition position)
{
    switch (position) {
    case DevicePosition::front:
        return QStringLiteral("front");
    case DevicePosition::back:
        return QStringLiteral("back");
    case DevicePosition::unspecified:
        break;
    }
    return QStringLiteral("unknown");
}

double angleOffsetFromPortraitOrientation(VideoOrientation orientation, DevicePosition position)
{
    // Only the front camera changes the angle, and only in the two portrait cases: front portrait
    // gives pi and front upside-down gives 0, the reverse of a back camera. Both landscape angles
    // are the same for every position.
    const bool front = position == DevicePosition::front;
    switch (orientation) {
    case VideoOrientation::portrait:
        return front ? std::numbers::pi : 0;
    case VideoOrientation::portraitUpsideDown:
        return front ? 0 : std::numbers::pi;
    case VideoOrientation::landscapeRight:
        return -std::numbers::pi / 2;
    case VideoOrientation::landscapeLeft:
        return std::numbers::pi / 2;
    }
    return 0;
}

bool isPortrait(ImageOrientation orientation)
{
    // Cases up through downMirrored (numbers 1–4) return true; the left and right cases (5–8) and
    // any other number return false.
    switch (orientation) {
    case ImageOrientation::up:
    case ImageOrientation::upMirrored:
    case ImageOrientation::down:
    case ImageOrientation::downMirrored:
        return true;
    default:
        return false;
    }
}

double rotationForDefault(ImageOrientation orientation)
{
    // Mirrored cases get the same angle as their unmirrored pair, so rightMirrored (7) gives -pi/2
    // like right (6). A number outside 1–8 yields 0.
    switch (orientation) {
    case ImageOrientation::up:
    case ImageOrientation::upMirrored:
        return 0;
    case ImageOrientation::down:
    case ImageOrientation::downMirrored:
        return std::numbers::pi;
    case ImageOrientation::left:
    case ImageOrientation::leftMirrored:
        return std::numbers::pi / 2;
    case ImageOrientation::right:
    case ImageOrientation::rightMirrored:
        return -std::numbers::pi / 2;
    }
    return 0;
}

} // namespace tarnvik::util
