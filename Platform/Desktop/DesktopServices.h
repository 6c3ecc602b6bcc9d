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

} // namespace tarnvik::platform
