#pragma once

#include "Platform/Integration/Integration.h"

#include <QLatin1String>

namespace tarnvik::platform {

// The Null set: no layer reaches the desktop, the X server, the sound server, the keyring or a camera.
// Each is the Null layer, whose uses fail with "unavailable: the null platform … has no …", so nothing
// real is recorded, stored or shown outside the program. Only the tray item stays real where the program
// has widgets: it is how a person reaches the program, and it records nothing.
class NullIntegration final : public Integration {
public:
    static constexpr QLatin1String setName {"null"};

    QString name() const override { return setName; }

    DesktopServices makeDesktopServices(const DesktopSettings& settings, util::Scheduler& scheduler) override;
    std::unique_ptr<InstanceChannel> makeInstanceChannel() override;
    std::unique_ptr<NotificationCenter> makeNotificationCenter() override;
    std::shared_ptr<SecretStore> makeSecretStore(const QString& service) override;
    std::shared_ptr<WindowSystem> makeWindowSystem() override;

    std::shared_ptr<DisplayList> displayList() override;
    std::shared_ptr<ScreenInput> makeScreenInput(const Display& display) override;

    std::shared_ptr<SoundServer> soundServer() override;
    std::shared_ptr<CaptureDeviceProvider> makeMicrophoneProvider() override;
    std::optional<CaptureDevice> defaultMicrophone() override;
    std::shared_ptr<AudioInput> makeMicrophoneInput(const CaptureDevice& device) override;

    std::shared_ptr<CaptureDeviceProvider> makeCameraProvider() override;
    std::unique_ptr<CameraPreview> makeCameraPreview() override;
};

} // namespace tarnvik::platform
