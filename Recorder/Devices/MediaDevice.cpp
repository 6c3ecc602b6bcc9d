/*
 * Yields the chosen device only while the choice is authorized and on.
 */
#include "Recorder/Devices/MediaDevice.h"

namespace tarnvik::recorder {

std::optional<platform::CaptureDevice> MediaDevice::enabledDevice() const
{
    if (!isEnabled())
        return std::nullopt;
    return device;
}

} // namespace tarnvik::recorder
