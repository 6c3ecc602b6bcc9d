#pragma once

#include "Platform/Audio/SoundServer.h"
#include "Platform/Camera/CameraPreview.h"
#include "Platform/Capture/CaptureDevice.h"
#include "Platform/Capture/CaptureDeviceProvider.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Media/CaptureInput.h"
#include "Platform/Screen/Display.h"
#include "Platform/Screen/DisplayList.h"
#include "Platform/Secrets/SecretStore.h"
#include "Platform/WindowSystem/WindowSystem.h"
#include "Util/Error.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarnvik::util {
class Scheduler;
} // namespace tarnvik::util

namespace tarnvik::platform {

enum class IntegrationErrorKind {
    unknownSet = 1, // TARNVIK_PLATFORM names no built-in set
    alreadyChosen, // a set is installed after the program's integration was chosen
};

// The error of choosing the platform.
class IntegrationError : public util::KindedError<IntegrationErrorKind> {
public:
    using KindedError::KindedError;
};

// Every platform layer the program uses comes from here: one set of implementations, chosen once when
// the program starts. The Linux set reaches the desktop, the X server, the sound server, the keyring
// and the cameras, each facility falling back to its Null layer (which says why) where this session
// lacks it; the Null set reaches none of them and records nothing real. Features ask the integration
// for their layers and never choose one themselves.
//
// Thread rules: the desktop layers, the secret store, the window system and the camera preview are
// made on the main thread; the screen, sound-server and microphone layers on any thread but the main
// one, since making them may wait for the X or sound server.
class Integration {
public:
    virtual ~Integration();

    // The set's name, as TARNVIK_PLATFORM names it: "linux" or "null".
    virtual QString name() const = 0;

    // Desktop: tray, activation, workspace, notifications, launch at login, updater, crash reports.
    virtual DesktopServices makeDesktopServices(
        const DesktopSettings& settings, util::Scheduler& scheduler) = 0;
    // The single-instance lock and channel.
    virtual std::unique_ptr<InstanceChannel> makeInstanceChannel() = 0;
    // The notification centre alone, for telling the user why the program cannot start.
    virtual std::unique_ptr<NotificationCenter> makeNotificationCenter() = 0;
    // The keyring, holding items under `service`.
    virtual std::shared_ptr<SecretStore> makeSecretStore(const QString& service) = 0;
    // What floating windows need of the window system.
    virtual std::shared_ptr<WindowSystem> makeWindowSystem() = 0;

    // The displays, and a display as a screen input.
    virtual std::shared_ptr<DisplayList> displayList() = 0;
    virtual std::shared_ptr<ScreenInput> makeScreenInput(const Display& display) = 0;

    // The sound server: its devices, modules and streams.
    virtual std::shared_ptr<SoundServer> soundServer() = 0;
    // How microphones are listed, followed as they come and go.
    virtual std::shared_ptr<CaptureDeviceProvider> makeMicrophoneProvider() = 0;
    // The sound server's default microphone, none when it has none. Throws SoundServerError when no
    // server answers.
    virtual std::optional<CaptureDevice> defaultMicrophone() = 0;
    // A microphone as an audio input; its start fails with "unavailable: " and why where it cannot
    // record.
    virtual std::shared_ptr<AudioInput> makeMicrophoneInput(const CaptureDevice& device) = 0;

    // How cameras are listed, and a live picture of one.
    virtual std::shared_ptr<CaptureDeviceProvider> makeCameraProvider() = 0;
    virtual std::unique_ptr<CameraPreview> makeCameraPreview() = 0;
};

// The environment variable that names a built-in set, for tests and for trying the program without
// its devices: "linux" (also when unset or empty) or "null".
inline constexpr const char* integrationVariable = "TARNVIK_PLATFORM";

// The built-in set of this name. Throws IntegrationError(unknownSet) for any other name.
std::unique_ptr<Integration> makeIntegration(const QString& name);
// The set TARNVIK_PLATFORM names. Throws IntegrationError(unknownSet) when it names none.
std::unique_ptr<Integration> integrationFromEnvironment();

// The program's integration: the one installed at start-up, else, at the first use, the one
// TARNVIK_PLATFORM names (tests that never install one). Any thread.
Integration& integration();
// Makes `chosen` the program's integration for the rest of the process: once, on the main thread, before
// anything uses integration(). Throws IntegrationError(alreadyChosen) when one was chosen already, since
// layers of that one may be in use.
void installIntegration(std::unique_ptr<Integration> chosen);

} // namespace tarnvik::platform
