#pragma once

#include "Platform/Desktop/Activation.h"
#include "Platform/Desktop/CrashReporter.h"
#include "Platform/Desktop/InstanceChannel.h"
#include "Platform/Desktop/LaunchAtLogin.h"
#include "Platform/Desktop/NotificationCenter.h"
#include "Platform/Desktop/StatusItem.h"
#include "Platform/Desktop/UpdateAlerts.h"
#include "Platform/Desktop/Updater.h"
#include "Platform/Desktop/Workspace.h"

#include <functional>
#include <memory>

namespace tarnvik::platform {

// The desktop layers the application works with, one implementation of each.
struct DesktopServices {
    std::function<std::unique_ptr<StatusItem>()> makeStatusItem;
    std::unique_ptr<Activation> activation;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<NotificationCenter> notificationCenter;
    std::unique_ptr<LaunchAtLogin> launchAtLogin;
    std::unique_ptr<UpdateAlerts> updateAlerts;
    std::function<std::unique_ptr<Updater>(UpdaterDelegate&)> makeUpdater;
    std::unique_ptr<CrashReporter> crashReporter;
};

// What the Linux layers need to know of the program.
struct DesktopSettings {
    // The build number and the version people see, for the updater.
    QString buildNumber;
    QString displayVersion;
    // Where crash reports wait to be sent.
    QString crashReportsFolder;
    // The program that launch at login starts.
    QString programPath;
};

// The environment variable that, in tests only, names the built-in set of layers to use instead of
// the choice below: "null" gives every Null layer.
inline constexpr const char* desktopLayersVariable = "TARNVIK_DESKTOP_LAYERS";

// The one place that chooses: the Linux layer where its facility exists in this process (a
// QApplication for the tray and the update dialogs, a GUI for opening URLs, a session bus for
// notifications), otherwise the Null layer that says what is missing. The scheduler times the
// updater's daily checks and must outlive the services.
DesktopServices makeDesktopServices(const DesktopSettings& settings, util::Scheduler& scheduler);

// The single-instance channel: a lock and a local socket in the runtime folder; the Null channel under
// the Null set or where the user has no runtime folder.
std::unique_ptr<InstanceChannel> makeInstanceChannel();

// The desktop's notification server where the session bus reaches one, else the Null centre; the
// services above take theirs from here.
std::unique_ptr<NotificationCenter> makeNotificationCenter();

} // namespace tarnvik::platform
