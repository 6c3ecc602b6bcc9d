/*
 * Every platform layer here is a Null object whose only input is a sentence from hasNo() naming
 * the facility this set lacks. There are two exceptions: the tray item is real when the running
 * application is a QApplication, and activation comes from DesktopActivation. defaultMicrophone()
 * is the one method that throws rather than returning a Null object. makeDesktopServices() builds
 * its notification center through makeNotificationCenter(), so both routes give the same text.
 */
#include "Platform/Integration/NullIntegration.h"

#include "Platform/Audio/NullSoundServer.h"
#include "Platform/Audio/SoundServerError.h"
#include "Platform/Camera/NullCameraPreview.h"
#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "Platform/Desktop/DesktopActivation.h"
#include "Platform/Desktop/NullDesktopLayers.h"
#include "Platform/Desktop/TrayStatusItem.h"
#include "Platform/Media/NullAudioInput.h"
#include "Platform/Screen/NullDisplayList.h"
#include "Platform/Screen/NullScreenInput.h"
#include "Platform/Secrets/NullSecretStore.h"
#include "Platform/WindowSystem/NullWindowSystem.h"

#include <QApplication>

namespace tarnvik::platform {

namespace {

// Builds the text each Null layer carries, e.g. for "keyring": "the null platform (…=null) has no
// keyring", with the environment variable's name taken from integrationVariable.
QString hasNo(const QString& facility)
{
    return QStringLiteral("the null platform (%1=%2) has no %3")
        .arg(QString::fromLatin1(integrationVariable), NullIntegration::setName, facility);
}

} // namespace

DesktopServices NullIntegration::makeDesktopServices(const DesktopSettings&, util::Scheduler&)
{
    DesktopServices services;
    // The check runs each time the status item is made, not when the services are built. A plain
    // QCoreApplication, or no application instance at all, makes qobject_cast give null, so the
    // item is the Null one.
    services.makeStatusItem = []() -> std::unique_ptr<StatusItem> {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            return std::make_unique<TrayStatusItem>();
        return std::make_unique<NullStatusItem>(QStringLiteral("the tray needs a graphical session"));
    };
    // Besides the tray item, this is the one service here that is not built from a Null class.
    services.activation = std::make_unique<DesktopActivation>();
    services.workspace =
        std::make_unique<NullWorkspace>(hasNo(QStringLiteral("desktop to open links and files in")));
    services.notificationCenter = makeNotificationCenter();
    services.launchAtLogin = std::make_unique<NullLaunchAtLogin>(hasNo(QStringLiteral("launch at login")));
    // The updater is made on demand and bound to the delegate passed at that call.
    services.makeUpdater = [](UpdaterDelegate& delegate) -> std::unique_ptr<Updater> {
        return std::make_unique<NullUpdater>(delegate, hasNo(QStringLiteral("update checks")));
    };
    services.crashReporter = std::make_unique<NullCrashReporter>(hasNo(QStringLiteral("crash reporting")));
    return services;
}

std::unique_ptr<InstanceChannel> NullIntegration::makeInstanceChannel()
{
    return std::make_unique<NullInstanceChannel>(hasNo(QStringLiteral("single-instance lock")));
}

std::unique_ptr<NotificationCenter> NullIntegration::makeNotificationCenter()
{
    return std::make_unique<NullNotificationCenter>(hasNo(QStringLiteral("notifications")));
}

std::shared_ptr<SecretStore> NullIntegration::makeSecretStore(const QString&)
{
    return std::make_shared<NullSecretStore>(hasNo(QStringLiteral("keyring")));
}

std::shared_ptr<WindowSystem> NullIntegration::makeWindowSystem()
{
    return std::make_shared<NullWindowSystem>(hasNo(QStringLiteral("window system")));
}

std::shared_ptr<DisplayList> NullIntegration::displayList()
{
    // Listing displays and opening a screen input carry the same "screen capture" text, so both
    // report one missing facility.
    return std::make_shared<NullDisplayList>(hasNo(QStringLiteral("screen capture")));
}

std::shared_ptr<ScreenInput> NullIntegration::makeScreenInput(const Display&)
{
    return std::make_shared<NullScreenInput>(hasNo(QStringLiteral("screen capture")));
}

std::shared_ptr<SoundServer> NullIntegration::soundServer()
{
    return std::make_shared<NullSoundServer>(hasNo(QStringLiteral("sound server")));
}

std::shared_ptr<CaptureDeviceProvider> NullIntegration::makeMicrophoneProvider()
{
    return std::make_shared<NullCaptureDeviceProvider>(hasNo(QStringLiteral("microphones")));
}

std::optional<CaptureDevice> NullIntegration::defaultMicrophone()
{
    // An empty optional would read as a sound server that has no default microphone. Throwing with
    // kind unavailable tells the caller that the server itself is missing, and the message carries
    // the "unavailable: " prefix written out here.
    throw SoundServerError(SoundServerErrorKind::unavailable,
        QStringLiteral("unavailable: ") + hasNo(QStringLiteral("sound server")));
}

std::shared_ptr<AudioInput> NullIntegration::makeMicrophoneInput(const CaptureDevice&)
{
    return std::make_shared<NullAudioInput>(hasNo(QStringLiteral("microphones")));
}

std::shared_ptr<CaptureDeviceProvider> NullIntegration::makeCameraProvider()
{
    // Cameras use the same Null provider class as microphones; only the facility text tells them
    // apart.
    return std::make_shared<NullCaptureDeviceProvider>(hasNo(QStringLiteral("cameras")));
}

std::unique_ptr<CameraPreview> NullIntegration::makeCameraPreview()
{
    return std::make_unique<NullCameraPreview>(hasNo(QStringLiteral("cameras")));
}

} // namespace tarnvik::platform
