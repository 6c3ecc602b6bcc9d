#pragma once

#include <QString>

namespace tarnvik::util {

// States and orientations of media objects, numbered as media frameworks number them, with the names
// log lines use for them. The name functions take the raw number, so a value no case names still
// reads ("unknown (7)").

enum class PlayerItemStatus { unknown = 0, readyToPlay, failed };
enum class TimeControlStatus { paused = 0, waitingToPlayAtSpecifiedRate, playing };

QString playerItemStatusName(int rawValue);
QString timeControlStatusName(int rawValue);

// Where a camera sits; cameras are listed front first, then back, then the others.
enum class DevicePosition { unspecified = 0, back, front };

int sortPriority(DevicePosition position);
QString debugDescription(DevicePosition position);

enum class VideoOrientation { portrait = 1, portraitUpsideDown, landscapeRight, landscapeLeft };

// The rotation, in radians, from portrait to this orientation for a camera at the position.
double angleOffsetFromPortraitOrientation(VideoOrientation orientation, DevicePosition position);

// Numbered as EXIF and image files number them.
enum class ImageOrientation {
    up = 1,
    upMirrored,
    down,
    downMirrored,
    leftMirrored,
    right,
    rightMirrored,
    left
};

bool isPortrait(ImageOrientation orientation);
// The rotation, in radians, that shows an image of this orientation upright.
double rotationForDefault(ImageOrientation orientation);

} // namespace tarnvik::util
