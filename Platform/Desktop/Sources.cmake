# The desktop layers: tray and menu, activation, URL schemes and the single instance, notifications,
# the workspace, launch at login, the updater, crash reporting and web sign-in.
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus Network Widgets)
find_package(QCoro6 REQUIRED COMPONENTS DBus Network)
pkg_check_modules(DESKTOP_XCB REQUIRED IMPORTED_TARGET xcb xcb-randr)

list(APPEND platform_sources
    Desktop/Activation.cpp Desktop/Activation.h
    Desktop/Appcast.cpp Desktop/Appcast.h
    Desktop/AppcastUpdater.cpp Desktop/AppcastUpdater.h
    Desktop/ChildOutput.cpp Desktop/ChildOutput.h
    Desktop/ChildProcessExit.cpp Desktop/ChildProcessExit.h
    Desktop/CrashReporter.cpp Desktop/CrashReporter.h
    Desktop/DesktopActivation.cpp Desktop/DesktopActivation.h
    Desktop/DesktopCrashReporter.cpp Desktop/DesktopCrashReporter.h
    Desktop/DesktopError.cpp Desktop/DesktopError.h
    Desktop/DesktopServices.h
    Desktop/DesktopWorkspace.cpp Desktop/DesktopWorkspace.h
    Desktop/DialogUpdateAlerts.cpp Desktop/DialogUpdateAlerts.h
    Desktop/DisplayIdentity.cpp Desktop/DisplayIdentity.h
    Desktop/FreedesktopNotificationCenter.cpp Desktop/FreedesktopNotificationCenter.h
    Desktop/InstanceChannel.h
    Desktop/LaunchAtLogin.cpp Desktop/LaunchAtLogin.h
    Desktop/LocalSocketInstanceChannel.cpp Desktop/LocalSocketInstanceChannel.h
    Desktop/NotificationCenter.cpp Desktop/NotificationCenter.h
    Desktop/NullDesktopLayers.cpp Desktop/NullDesktopLayers.h
    Desktop/QuietBrowserLaunch.cpp Desktop/QuietBrowserLaunch.h
    Desktop/ServiceUrl.cpp Desktop/ServiceUrl.h
    Desktop/StatusItem.cpp Desktop/StatusItem.h
    Desktop/TerminationSignals.cpp Desktop/TerminationSignals.h
    Desktop/TrayPanelColors.cpp Desktop/TrayPanelColors.h
    Desktop/TrayStatusItem.cpp Desktop/TrayStatusItem.h
    Desktop/UpdateAlerts.cpp Desktop/UpdateAlerts.h
    Desktop/Updater.cpp Desktop/Updater.h
    Desktop/WebAuthenticationSession.cpp Desktop/WebAuthenticationSession.h
    Desktop/Workspace.cpp Desktop/Workspace.h
    Desktop/XdgAutostart.cpp Desktop/XdgAutostart.h
)
list(APPEND platform_libraries
    Qt6::DBus
    Qt6::Network
    Qt6::Widgets
    QCoro6::DBus
    QCoro6::Network
    PkgConfig::DESKTOP_XCB
)
