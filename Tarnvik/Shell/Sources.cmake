# The application shell: entry point, delegate, coordinators, tray menu, settings and sign-in windows,
# notifications, updates and window helpers. Defines the executable, tarnvik-desktop.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
pkg_check_modules(SHELL_XCB REQUIRED IMPORTED_TARGET xcb)

# Settings the build bakes in. The OAuth client and the crash endpoint are never committed: pass them
# when configuring (or set the environment variables of the same names when running).
set(TARNVIK_BUILD_NUMBER "1" CACHE STRING "The build number, shown and compared with the update feed")
set(TARNVIK_OAUTH_CLIENT_ID "" CACHE STRING "The Tarnvik OAuth client identifier")
set(TARNVIK_OAUTH_CLIENT_SECRET "" CACHE STRING "The Tarnvik OAuth client secret")
set(TARNVIK_CRASH_REPORT_ENDPOINT "" CACHE STRING "Where crash reports go; empty keeps crash reporting off")
# The OAuth client of the local development server (TARNVIK_ENVIRONMENT=local): by default the one
# tarnvik-loopback-service knows, which signs nobody in anywhere else.
set(TARNVIK_LOCAL_OAUTH_CLIENT_ID "6c6f6f706261636b2d636c69656e742d6964656e74696669"
    CACHE STRING "The OAuth client identifier of the local development server")
set(TARNVIK_LOCAL_OAUTH_CLIENT_SECRET "6c6f6f706261636b2d636c69656e742d7365637265742121"
    CACHE STRING "The OAuth client secret of the local development server")

add_subdirectory(Shell/qml)

list(APPEND app_sources
    Shell/Actions.cpp Shell/Actions.h
    Shell/Alert.cpp Shell/Alert.h
    Shell/AppCoordinator.cpp Shell/AppCoordinator.h
    Shell/AppDelegate.cpp Shell/AppDelegate.h
    Shell/AppGlobals.cpp Shell/AppGlobals.h
    Shell/AppProxy.cpp Shell/AppProxy.h
    Shell/AuthCoordinator.cpp Shell/AuthCoordinator.h
    Shell/AuthWindowController.cpp Shell/AuthWindowController.h
    Shell/CommandLine.cpp Shell/CommandLine.h
    Shell/Coordinator.cpp Shell/Coordinator.h
    Shell/DeviceMediaAccess.cpp Shell/DeviceMediaAccess.h
    Shell/ExternalUrls.cpp Shell/ExternalUrls.h
    Shell/FinishingRecordings.cpp Shell/FinishingRecordings.h
    Shell/FailureNotice.cpp Shell/FailureNotice.h
    Shell/HostingPanel.cpp Shell/HostingPanel.h
    Shell/HostingView.cpp Shell/HostingView.h
    Shell/HostingWindow.cpp Shell/HostingWindow.h
    Shell/HostingWindowController.cpp Shell/HostingWindowController.h
    Shell/InstanceLaunch.cpp Shell/InstanceLaunch.h
    Shell/MediaAccess.h
    Shell/RecordingOwner.cpp Shell/RecordingOwner.h
    Shell/ScreenRecorderControlling.cpp Shell/ScreenRecorderControlling.h
    Shell/Screens.cpp Shell/Screens.h
    Shell/SessionCoordinator.cpp Shell/SessionCoordinator.h
    Shell/SettingsManager.cpp Shell/SettingsManager.h
    Shell/SettingsViewModel.cpp Shell/SettingsViewModel.h
    Shell/ShellError.cpp Shell/ShellError.h
    Shell/ShellServices.cpp Shell/ShellServices.h
    Shell/ShellWindowFactory.cpp Shell/ShellWindowFactory.h
    Shell/SignIn.cpp Shell/SignIn.h
    Shell/SignInFailure.cpp Shell/SignInFailure.h
    Shell/SignInWindow.h
    Shell/StatusMenu.cpp Shell/StatusMenu.h
    Shell/Toolbar.cpp Shell/Toolbar.h
    Shell/UserDefaults.cpp Shell/UserDefaults.h
    Shell/WindowController.cpp Shell/WindowController.h
    Shell/WindowConventions.cpp Shell/WindowConventions.h
    Shell/WindowFactory.cpp Shell/WindowFactory.h
    Shell/WindowFrameAutosave.cpp Shell/WindowFrameAutosave.h
    Shell/WindowPlacement.cpp Shell/WindowPlacement.h
)
list(APPEND app_libraries
    Tarnvik::Auth
    Tarnvik::Platform
    Tarnvik::Recorder
    Tarnvik::UICoreQmlEngine
    TarnvikShellQmlplugin
    Qt6::Widgets
    PkgConfig::SHELL_XCB
)
set_source_files_properties(Shell/AppGlobals.cpp PROPERTIES COMPILE_DEFINITIONS
    "TARNVIK_APP_VERSION=\"${PROJECT_VERSION}\";TARNVIK_BUILD_NUMBER=\"${TARNVIK_BUILD_NUMBER}\";TARNVIK_OAUTH_CLIENT_ID=\"${TARNVIK_OAUTH_CLIENT_ID}\";TARNVIK_OAUTH_CLIENT_SECRET=\"${TARNVIK_OAUTH_CLIENT_SECRET}\";TARNVIK_CRASH_REPORT_ENDPOINT=\"${TARNVIK_CRASH_REPORT_ENDPOINT}\";TARNVIK_LOCAL_OAUTH_CLIENT_ID=\"${TARNVIK_LOCAL_OAUTH_CLIENT_ID}\";TARNVIK_LOCAL_OAUTH_CLIENT_SECRET=\"${TARNVIK_LOCAL_OAUTH_CLIENT_SECRET}\"")

# The program, build/<preset>/Tarnvik/tarnvik-desktop, with its desktop entry and its icon in the
# hicolor theme's folders beside it (Tarnvik/icons/hicolor), which scripts/run installs for the user so
# that the desktop shows the icon and hands tarnvik: and tarnvik-macos: URLs to the program. Installing
# (scripts/package) puts the program, the entry and the icons under a prefix.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)
set(application_icon_sizes 16 22 24 32 48 64 128 256 512)

function(tarnvik_add_application_executable)
    set(shell ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    add_executable(tarnvik-desktop ${shell}/main.cpp ${shell}/SignInServices.cpp ${shell}/SignInServices.h)
    target_link_libraries(tarnvik-desktop PRIVATE TarnvikApp)
    tarnvik_target_defaults(tarnvik-desktop)
    tarnvik_write_desktop_entry(${shell}/com.tarnvik.desktop.desktop.in
        ${CMAKE_CURRENT_BINARY_DIR}/com.tarnvik.desktop.desktop ${CMAKE_CURRENT_BINARY_DIR}/tarnvik-desktop)

    set(icon ${PROJECT_SOURCE_DIR}/UICore/resources/images/icon.svg)
    set(theme ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
    set(icon_files ${theme}/scalable/apps/com.tarnvik.desktop.svg)
    foreach(size IN LISTS application_icon_sizes)
        list(APPEND icon_files ${theme}/${size}x${size}/apps/com.tarnvik.desktop.png)
    endforeach()
    add_custom_command(OUTPUT ${icon_files}
        COMMAND IconRenderer ${icon} ${theme} com.tarnvik.desktop ${application_icon_sizes}
        DEPENDS IconRenderer ${icon}
        COMMENT "Drawing the application icon"
        VERBATIM)
    add_custom_target(application-icons DEPENDS ${icon_files})
    add_dependencies(tarnvik-desktop application-icons)

    install(TARGETS tarnvik-desktop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    install(CODE "
        include(\"${shell}/DesktopEntry.cmake\")
        tarnvik_write_desktop_entry(\"${shell}/com.tarnvik.desktop.desktop.in\"
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/com.tarnvik.desktop.desktop\"
            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarnvik-desktop\")
        message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/com.tarnvik.desktop.desktop\")")
endfunction()
