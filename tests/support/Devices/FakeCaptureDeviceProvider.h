#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

namespace tarnvik::testing {

// A platform with devices the test plugs in and out; it tells of each change as the real ones do.
class FakeCaptureDeviceProvider final : public platform::CaptureDeviceProvider {
    Q_OBJECT

public:
    explicit FakeCaptureDeviceProvider(QList<platform::CaptureDevice> devices = {},
        std::optional<platform::CaptureDevice> defaultDevice = std::nullopt);

    // Answers at once.
    QCoro::Task<platform::CaptureDeviceList> listDevices() override;

    void plugIn(const platform::CaptureDevice& device);
    void pullOut(const QString& id);
    void setDefaultDevice(std::optional<platform::CaptureDevice> device);

private:
    QList<platform::CaptureDevice> m_devices;
    std::optional<platform::CaptureDevice> m_defaultDevice;
};

} // namespace tarnvik::testing
