#pragma once

#include "Tarnvik/AppServices/MediaAccess.h"

#include <chrono>
#include <functional>
#include <memory>

namespace tarnvik::recorder {
class DeviceManager;
}

namespace tarnvik::app {

// Media access as the machine has it: the cameras and microphones a device manager lists (a camera
// counts when its device node opens for this user), and the displays the screen capture finds.
// Opening device nodes and asking the X server run off the main thread.
class DeviceMediaAccess final : public MediaAccess {
public:
    using DeviceManagerFactory = std::function<std::unique_ptr<recorder::DeviceManager>()>;

    // By default the machine's own device manager. A check waits up to `listingTimeout` for device
    // lists that are still empty to fill (a machine without a camera keeps its list empty).
    explicit DeviceMediaAccess(DeviceManagerFactory makeDeviceManager = {},
        std::chrono::milliseconds listingTimeout = std::chrono::seconds(3));

    void warmUpCaptureDevices() override;
    QCoro::Task<MediaAccessStatus> checkAccess() override;

private:
    DeviceManagerFactory m_makeDeviceManager;
    std::chrono::milliseconds m_listingTimeout;
};

} // namespace tarnvik::app
