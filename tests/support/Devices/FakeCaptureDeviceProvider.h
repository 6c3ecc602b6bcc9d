#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

namespace tarnvik::testing {

// A platform with devices the test plugs in and out; it tells of each change as the real ones do.
class FakeCaptureDeviceProvider final : public platform::CaptureDeviceProvider {
    Q_OBJECT

public:
    explicit FakeCaptureDeviceProvider(QList<platform::CaptureDevice> devices = {},
        std::optional<platform::CaptureDevice> defaultDevice = std::nullopt);

    // Answers at once: the devices, or the failure set with failListings().
    QCoro::Task<platform::CaptureDeviceList> listDevices() override;

    // Every listing from now on fails with "unavailable: " and the reason; nullopt lists again. The
    // manager hears of it at its next listing (after a device is plugged in or the default changes).
    void failListings(std::optional<QString> reason);

    void plugIn(const platform::CaptureDevice& device);
    void pullOut(const QString& id);
    void setDefaultDevice(std::optional<platform::CaptureDevice> device);

private:
    QList<platform::CaptureDevice> m_devices;
    std::optional<platform::CaptureDevice> m_defaultDevice;
    std::optional<QString> m_failure;
};

} // namespace tarnvik::testing
