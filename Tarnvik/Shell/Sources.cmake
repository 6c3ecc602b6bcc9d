# The application shell, the composition root: entry point, delegate, coordinators, the factory that
# makes every feature's windows, tray menu, settings and sign-in windows, notifications and updates.
# Defines the executable, tarnvik-desktop.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
pkg_check_modules(SHELL_XCB REQUIRED IMPORTED_TARGET xcb)

add_subdirectory(Shell/qml)

list(APPEND app_sources
    Shell/AppCoordinator.cpp Shell/AppCoordinator.h
    Shell/AppDelegate.cpp Shell/AppDelegate.h
    Shell/AuthCoordinator.cpp Shell/AuthCoordinator.h
    Shell/AuthWindowController.cpp Shell/AuthWindowController.h
    Shell/CommandLine.cpp Shell/CommandLine.h
    Shell/Coordinator.h
    Shell/DeviceMediaAccess.cpp Shell/DeviceMediaAccess.h
    Shell/FinishingRecordings.cpp Shell/FinishingRecordings.h
    Shell/InstanceLaunch.cpp Shell/InstanceLaunch.h
    Shell/SessionCoordinator.cpp Shell/SessionCoordinator.h
    Shell/SettingsViewModel.cpp Shell/SettingsViewModel.h
    Shell/ShellViews.cpp Shell/ShellViews.h
    Shell/ShellError.cpp Shell/ShellError.h
    Shell/ShellServices.cpp Shell/ShellServices.h
    Shell/ShellWindowFactory.cpp Shell/ShellWindowFactory.h
    Shell/SignIn.cpp Shell/SignIn.h
    Shell/SignInFailure.cpp Shell/SignInFailure.h
    Shell/SignInWindow.h
    Shell/StatusMenu.cpp Shell/StatusMenu.h
    Shell/WindowFactory.cpp Shell/WindowFactory.h
)
list(APPEND app_libraries
    Tarnvik::Auth
    Tarnvik::Platform
    Tarnvik::Recorder
    TarnvikShellQmlplugin
    Qt6::Widgets
    PkgConfig::SHELL_XCB
)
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
