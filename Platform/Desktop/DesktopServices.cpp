/*
 * Picks an implementation for each desktop layer: the real one when a widget or GUI application
 * runs and the environment variable named by desktopLayersVariable is not "null", otherwise a null
 * one carrying the reason. makeDesktopServices builds the set at once but leaves the status item
 * and updater as factories, whose checks run when they are called. The instance channel and the
 * notification center have factories of their own.
 */
#include "Platform/Desktop/DesktopServices.h"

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

#include <QApplication>
#include <QDBusConnection>

namespace tarnvik::platform {

namespace {

bool nullLayersAsked()
{
    // Only the exact value "null" counts; any other value, or none, keeps the real layers.
    return qgetenv(desktopLayersVariable) == "null";
}

bool hasWidgets()
{
    // qobject_cast tells which application was constructed; widgets need a QApplication, and a
    // plain QGuiApplication is not enough.
    return !nullLayersAsked() && qobject_cast<QApplication*>(QCoreApplication::instance());
}

bool hasGui()
{
    return !nullLayersAsked() && qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

} // namespace

DesktopServices makeDesktopServices(const DesktopSettings& settings, util::Scheduler& scheduler)
{
    DesktopServices services;
    const QString noGui =
        QStringLiteral("the desktop's tray, windows and URL handlers need a graphical session");

    // Checked when the factory is called, not when the services are made.
    services.makeStatusItem = [noGui]() -> std::unique_ptr<StatusItem> {
        if (hasWidgets())
            return std::make_unique<TrayStatusItem>();
        return std::make_unique<NullStatusItem>(noGui);
    };
    // Activation has no null variant; DesktopActivation does nothing itself without a GUI
    // application.
    services.activation = std::make_unique<DesktopActivation>();
    if (hasGui())
        services.workspace = std::make_unique<DesktopWorkspace>();
    else
        services.workspace = std::make_unique<NullWorkspace>(noGui);

    services.notificationCenter = makeNotificationCenter();

    // Autostart needs no graphical session; only the null switch turns it off.
    if (!nullLayersAsked())
        services.launchAtLogin =
            std::make_unique<XdgAutostart>(XdgAutostart::defaultFolder(), settings.programPath);
    else
        services.launchAtLogin =
            std::make_unique<NullLaunchAtLogin>(QStringLiteral("launch at login is switched off"));

    // The alerts are dialogs, so without widgets the factory makes a NullUpdater.
    if (hasWidgets()) {
        services.updateAlerts = std::make_unique<DialogUpdateAlerts>();
        // The pointers stay valid when the services move: they point at what the services own.
        services.makeUpdater =
            [alerts = services.updateAlerts.get(), workspace = services.workspace.get(), &scheduler,
                version = AppcastUpdater::Version {settings.buildNumber, settings.displayVersion}](
                UpdaterDelegate& delegate) -> std::unique_ptr<Updater> {
            return std::make_unique<AppcastUpdater>(delegate, *alerts, *workspace, scheduler, version);
        };
    } else {
        services.makeUpdater = [noGui](UpdaterDelegate& delegate) -> std::unique_ptr<Updater> {
            return std::make_unique<NullUpdater>(delegate, noGui);
        };
    }

    if (!nullLayersAsked())
        services.crashReporter = std::make_unique<DesktopCrashReporter>(settings.crashReportsFolder);
    else
        services.crashReporter =
            std::make_unique<NullCrashReporter>(QStringLiteral("crash reporting is switched off"));
    return services;
}

std::unique_ptr<InstanceChannel> makeInstanceChannel()
{
    if (nullLayersAsked())
        return std::make_unique<NullInstanceChannel>(
            QStringLiteral("the single-instance lock is switched off"));
    const QString folder = LocalSocketInstanceChannel::defaultFolder();
    // An empty folder leaves the lock off rather than failing the launch.
    if (folder.isEmpty())
        return std::make_unique<NullInstanceChannel>(QStringLiteral(
            "the single-instance lock needs a runtime folder of the user's own ($XDG_RUNTIME_DIR)"));
    return std::make_unique<LocalSocketInstanceChannel>(folder);
}

std::unique_ptr<NotificationCenter> makeNotificationCenter()
{
    // Decided when called; a session bus that connects later is not picked up.
    if (!nullLayersAsked() && QDBusConnection::sessionBus().isConnected())
        return std::make_unique<FreedesktopNotificationCenter>();
    return std::make_unique<NullNotificationCenter>(
        QStringLiteral("notifications need the desktop's D-Bus session bus"));
}

} // namespace tarnvik::platform
