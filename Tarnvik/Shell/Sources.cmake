# The application shell: entry point, delegate, coordinators, tray menu, settings and sign-in windows,
# notifications, updates and window helpers. Defines the executable, tarnvik-desktop.
find_package(Qt6 6.4 REQUIRED COMPONENTS Concurrent Widgets)

# Settings the build bakes in. The OAuth client and the crash endpoint are never committed: pass them
# when configuring (or set the environment variables of the same names when running).
set(TARNVIK_BUILD_NUMBER "1" CACHE STRING "The build number, shown and compared with the update feed")
set(TARNVIK_OAUTH_CLIENT_ID "" CACHE STRING "The Tarnvik OAuth client identifier")
set(TARNVIK_OAUTH_CLIENT_SECRET "" CACHE STRING "The Tarnvik OAuth client secret")
set(TARNVIK_CRASH_REPORT_ENDPOINT "" CACHE STRING "Where crash reports go; empty keeps crash reporting off")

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
    Shell/Coordinator.cpp Shell/Coordinator.h
    Shell/DeviceMediaAccess.cpp Shell/DeviceMediaAccess.h
    Shell/ExternalUrls.cpp Shell/ExternalUrls.h
    Shell/HostingPanel.cpp Shell/HostingPanel.h
    Shell/HostingView.cpp Shell/HostingView.h
    Shell/HostingWindow.cpp Shell/HostingWindow.h
    Shell/HostingWindowController.cpp Shell/HostingWindowController.h
    Shell/InstanceLaunch.cpp Shell/InstanceLaunch.h
    Shell/MediaAccess.h
    Shell/RecorderDestination.h
    Shell/ScreenRecorderControlling.cpp Shell/ScreenRecorderControlling.h
    Shell/Screens.cpp Shell/Screens.h
    Shell/SessionCoordinator.cpp Shell/SessionCoordinator.h
    Shell/SettingsManager.cpp Shell/SettingsManager.h
    Shell/SettingsViewModel.cpp Shell/SettingsViewModel.h
    Shell/ShellError.cpp Shell/ShellError.h
    Shell/ShellServices.cpp Shell/ShellServices.h
    Shell/ShellWindowFactory.cpp Shell/ShellWindowFactory.h
    Shell/SignIn.cpp Shell/SignIn.h
    Shell/SignInWindow.h
    Shell/StatusMenu.cpp Shell/StatusMenu.h
    Shell/Toolbar.cpp Shell/Toolbar.h
    Shell/UserDefaults.cpp Shell/UserDefaults.h
    Shell/WindowController.cpp Shell/WindowController.h
    Shell/WindowFactory.cpp Shell/WindowFactory.h
    Shell/WindowPlacement.cpp Shell/WindowPlacement.h
)
list(APPEND app_libraries
    Tarnvik::Auth
    Tarnvik::Platform
    Tarnvik::Recorder
    Tarnvik::UICoreQmlEngine
    TarnvikShellQmlplugin
    Qt6::Concurrent
    Qt6::Widgets
)
set_source_files_properties(Shell/AppGlobals.cpp PROPERTIES COMPILE_DEFINITIONS
    "TARNVIK_APP_VERSION=\"${PROJECT_VERSION}\";TARNVIK_BUILD_NUMBER=\"${TARNVIK_BUILD_NUMBER}\";TARNVIK_OAUTH_CLIENT_ID=\"${TARNVIK_OAUTH_CLIENT_ID}\";TARNVIK_OAUTH_CLIENT_SECRET=\"${TARNVIK_OAUTH_CLIENT_SECRET}\";TARNVIK_CRASH_REPORT_ENDPOINT=\"${TARNVIK_CRASH_REPORT_ENDPOINT}\"")

# The program, build/<preset>/Tarnvik/tarnvik-desktop, and its desktop entry beside it, which
# scripts/run installs so that the desktop hands tarnvik: and tarnvik-macos: URLs to it.
function(tarnvik_add_application_executable)
    add_executable(tarnvik-desktop ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/main.cpp)
    target_link_libraries(tarnvik-desktop PRIVATE TarnvikApp)
    tarnvik_target_defaults(tarnvik-desktop)
    # Quoted only when it must be: simple desktop launchers (xdg-open without a desktop) take the
    # quotes as part of the path.
    set(TARNVIK_EXECUTABLE ${CMAKE_CURRENT_BINARY_DIR}/tarnvik-desktop)
    if(NOT TARNVIK_EXECUTABLE MATCHES "^[A-Za-z0-9/._+-]+$")
        string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" TARNVIK_EXECUTABLE "${TARNVIK_EXECUTABLE}")
        string(REPLACE "%" "%%" TARNVIK_EXECUTABLE "${TARNVIK_EXECUTABLE}")
        set(TARNVIK_EXECUTABLE "\"${TARNVIK_EXECUTABLE}\"")
    endif()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/com.tarnvik.desktop.desktop.in
        ${CMAKE_CURRENT_BINARY_DIR}/com.tarnvik.desktop.desktop @ONLY)
endfunction()
