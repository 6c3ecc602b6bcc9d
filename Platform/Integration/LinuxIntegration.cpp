/*
 * Builds the Linux set of layers, each method checking what its layer needs (a widgets or GUI
 * application, the session bus, X11, a runtime folder, a sound server) and handing back the Null
 * layer with the reason when it is missing. Screen and sound layers are tried by constructing the
 * real one and catching its error.
 */
#include "Platform/Integration/LinuxIntegration.h"

#include "Platform/Audio/NullSoundServer.h"
#include "Platform/Camera/CameraPreview.h"
#include "Platform/Camera/CameraProviders.h"
#include "Platform/Desktop/AppcastUpdater.h"
#include "Platform/Desktop/DesktopActivation.h"
#include "Platform/Desktop/DesktopCrashReporter.h"
#include "Platform/Desktop/DesktopWorkspace.h"
#include "Platform/Desktop/DialogUpdateAlerts.h"
#include "Platform/Desktop/FreedesktopNotificationCenter.h"
#include "Platform/Desktop/LocalSocketInstanceChannel.h"
#include "Platform/Desktop/NullDesktopLayers.h"
#include "Platform/Desktop/TrayStatusItem.h"
#include "Platform/Desktop/XdgAutostart.h"
#include "Platform/Media/NullAudioInput.h"
#include "Platform/Pulse/MicrophoneInput.h"
#include "Platform/Pulse/PulseMicrophoneProvider.h"
#include "Platform/Pulse/PulseSoundServer.h"
#include "Platform/Screen/NullDisplayList.h"
#include "Platform/Screen/NullScreenInput.h"
#include "Platform/Screen/ScreenCaptureError.h"
#include "Platform/Secrets/NullSecretStore.h"
#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "Platform/WindowSystem/NullWindowSystem.h"
#include "Platform/X11/X11DisplayList.h"
#include "Platform/X11/X11ScreenInput.h"
#include "Platform/X11/X11WindowSystem.h"

#include <QApplication>
#include <QDBusConnection>

namespace tarnvik::platform {

namespace {

// The tray and the update dialogs need a QApplication; a QGuiApplication alone, or a core
// application, gets the Null layers.
bool hasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

bool hasGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

const QString& noGui()
{
    static const QString reason =
        QStringLiteral("the desktop's tray, windows and URL handlers need a graphical session");
    return reason;
}

} // namespace

DesktopServices LinuxIntegration::makeDesktopServices(
    const DesktopSettings& settings, util::Scheduler& scheduler)
{
    DesktopServices services;
    // The check runs each time a status item is made, not when the services are built, so it sees
    // the application of that moment.
    services.makeStatusItem = []() -> std::unique_ptr<StatusItem> {
        if (hasWidgets())
            return std::make_unique<TrayStatusItem>();
        return std::make_unique<NullStatusItem>(noGui());
    };
    services.activation = std::make_unique<DesktopActivation>();
    if (hasGui())
        services.workspace = std::make_unique<DesktopWorkspace>();
    else
        services.workspace = std::make_unique<NullWorkspace>(noGui());
    services.notificationCenter = makeNotificationCenter();
    services.launchAtLogin =
        std::make_unique<XdgAutostart>(XdgAutostart::defaultFolder(), settings.programPath);
    if (hasWidgets()) {
        services.updateAlerts = std::make_unique<DialogUpdateAlerts>();
        // The pointers stay valid when the services move: they point at what the services own.
        services.makeUpdater =
            [alerts = services.updateAlerts.get(), workspace = services.workspace.get(), &scheduler,
                version = AppcastUpdater::Version {settings.buildNumber, settings.displayVersion}](
                UpdaterDelegate& delegate) -> std::unique_ptr<Updater> {
            // scheduler is captured by reference, so it must outlive every call of makeUpdater; of
            // settings only the version fields are copied in.
            return std::make_unique<AppcastUpdater>(delegate, *alerts, *workspace, scheduler, version);
        };
    } else {
        // Without widgets updateAlerts stays empty and every updater made is a NullUpdater that
        // gives the reason.
        services.makeUpdater = [](UpdaterDelegate& delegate) -> std::unique_ptr<Updater> {
            return std::make_unique<NullUpdater>(delegate, noGui());
        };
    }
    services.crashReporter = std::make_unique<DesktopCrashReporter>(settings.crashReportsFolder);
    return services;
}

std::unique_ptr<InstanceChannel> LinuxIntegration::makeInstanceChannel()
{
    const QString folder = LocalSocketInstanceChannel::defaultFolder();
    // An empty result from defaultFolder() means there is no usable runtime folder, so the Null
    // channel carries the reason instead.
    if (folder.isEmpty())
        return std::make_unique<NullInstanceChannel>(QStringLiteral(
            "the single-instance lock needs a runtime folder of the user's own ($XDG_RUNTIME_DIR)"));
    return std::make_unique<LocalSocketInstanceChannel>(folder);
}

std::unique_ptr<NotificationCenter> LinuxIntegration::makeNotificationCenter()
{
    // Notifications go out over the session bus, so a disconnected bus gives the Null centre at
    // once.
    if (QDBusConnection::sessionBus().isConnected())
        return std::make_unique<FreedesktopNotificationCenter>();
    return std::make_unique<NullNotificationCenter>(
        QStringLiteral("notifications need the desktop's D-Bus session bus"));
}

std::shared_ptr<SecretStore> LinuxIntegration::makeSecretStore(const QString& service)
{
    // The Secret Service is reached over the session bus; without one every keyring call would fail.
    if (!QDBusConnection::sessionBus().isConnected())
        return std::make_shared<NullSecretStore>(
            QStringLiteral("there is no D-Bus session bus, so no keyring to keep the sign-in in"));
    return std::make_shared<QtKeychainSecretStore>(service);
}

std::shared_ptr<WindowSystem> LinuxIntegration::makeWindowSystem()
{
    // make() gives null where the X11 window system cannot be used; the reason then names Qt's
    // platform, or "none" without a GUI application.
    if (std::shared_ptr<WindowSystem> x11 = X11WindowSystem::make())
        return x11;
    const QString platform = qGuiApp ? QGuiApplication::platformName() : QStringLiteral("none");
    return std::make_shared<NullWindowSystem>(
        QStringLiteral("window hints need an X11 session (the window system is \"%1\")").arg(platform));
}

std::shared_ptr<DisplayList> LinuxIntegration::displayList()
{
    try {
        // A ScreenCaptureError from m_x11.get() or from the list's own construction becomes a Null
        // list carrying its message.
        return std::make_shared<X11DisplayList>(m_x11.get());
    } catch (const ScreenCaptureError& error) {
        return std::make_shared<NullDisplayList>(error.message());
    }
}

std::shared_ptr<ScreenInput> LinuxIntegration::makeScreenInput(const Display& display)
{
    try {
        // Called only so that its ScreenCaptureError, if any, is caught here and becomes a Null
        // input with its message; the result is unused.
        m_x11.get();
        return std::make_shared<X11ScreenInput>(display);
    } catch (const ScreenCaptureError& error) {
        return std::make_shared<NullScreenInput>(error.message());
    }
}

std::shared_ptr<SoundServer> LinuxIntegration::soundServer()
{
    try {
        // Each call builds a new server object over the one shared connection; a SoundServerError
        // from either becomes a Null server with its message.
        return std::make_shared<PulseSoundServer>(PulseConnection::shared());
    } catch (const SoundServerError& error) {
        return std::make_shared<NullSoundServer>(error.message());
    }
}

std::shared_ptr<CaptureDeviceProvider> LinuxIntegration::makeMicrophoneProvider()
{
    // Where no server answers, listing fails with the reason and the provider keeps looking for one, so
    // that a server that starts (or comes back) later is found.
    return std::make_shared<PulseMicrophoneProvider>();
}

std::optional<CaptureDevice> LinuxIntegration::defaultMicrophone()
{
    return PulseMicrophoneProvider::microphones(*soundServer()).defaultDevice;
}

std::shared_ptr<AudioInput> LinuxIntegration::makeMicrophoneInput(const CaptureDevice& device)
{
    try {
        // Touched first so that a missing sound server becomes a Null input here, with the error's
        // message.
        PulseConnection::shared();
        return std::make_shared<MicrophoneInput>(device);
    } catch (const SoundServerError& error) {
        return std::make_shared<NullAudioInput>(error.message());
    }
}

std::shared_ptr<CaptureDeviceProvider> LinuxIntegration::makeCameraProvider()
{
    // Qualified with platform:: because inside this member the unqualified name would find the
    // member itself, not the free function.
    return platform::makeCameraProvider();
}

std::unique_ptr<CameraPreview> LinuxIntegration::makeCameraPreview()
{
    return platform::makeCameraPreview();
}

} // namespace tarnvik::platform
