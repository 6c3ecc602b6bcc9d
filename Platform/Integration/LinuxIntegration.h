#pragma once

#include "Platform/Integration/Integration.h"
#include "Platform/X11/SharedX11Connection.h"

#include <QLatin1String>

namespace tarnvik::platform {

// The Linux set: the desktop through Qt and D-Bus, screens through X11, sound and microphones through
// PulseAudio, the keyring through the Secret Service, cameras through Qt Multimedia. Each layer is the
// Null one, saying what is missing, where this session lacks its facility: no QApplication for the
// tray, no session bus, no X server, no sound server. The X server is asked through one kept
// connection.
class LinuxIntegration final : public Integration {
public:
    static constexpr QLatin1String setName {"linux"};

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

private:
    SharedX11Connection m_x11;
};

} // namespace tarnvik::platform
