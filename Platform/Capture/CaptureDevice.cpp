/*
 * Ranks device types for ordering, with built-in lowest, and formats a device for log lines.
 */
#include "Platform/Capture/CaptureDevice.h"

namespace tarnvik::platform {

int sortPriority(CaptureDeviceType type)
{
    switch (type) {
    case CaptureDeviceType::builtIn:
        return 0;
    case CaptureDeviceType::external:
        return 1;
    case CaptureDeviceType::unspecified:
        break;
    }
    return 2;
}

QString CaptureDevice::description() const
{
    // A camera named Webcam with id /dev/video0 gives "[Webcam][/dev/video0]".
    return QStringLiteral("[%1][%2]").arg(name, id);
}

} // namespace tarnvik::platform
