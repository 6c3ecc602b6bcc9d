/*
 * Turns two device lists into the provider's signals, matching devices by id alone.
 */
#include "Platform/Capture/CaptureDeviceProvider.h"

#include <algorithm>

namespace tarnvik::platform {

namespace {

bool listsDevice(const QList<CaptureDevice>& devices, const CaptureDevice& device)
{
    return std::any_of(
        devices.begin(), devices.end(), [&](const CaptureDevice& each) { return each.id == device.id; });
}

} // namespace

void CaptureDeviceProvider::reportChanges(const CaptureDeviceList& previous, const CaptureDeviceList& current)
{
    // Disconnections go out before connections. A device whose name changed but whose id did not
    // gives no signal.
    for (const CaptureDevice& device : previous.devices) {
        if (!listsDevice(current.devices, device))
            emit deviceDisconnected(device);
    }
    for (const CaptureDevice& device : current.devices) {
        if (!listsDevice(previous.devices, device))
            emit deviceConnected(device);
    }
    const auto id = [](const std::optional<CaptureDevice>& device) {
        return device ? device->id : QString();
    };
    // Defaults compare by id, with no default counting as an empty id, so both losing a default
    // and gaining one emit the signal.
    if (id(current.defaultDevice) != id(previous.defaultDevice))
        emit defaultDeviceChanged();
}

} // namespace tarnvik::platform
