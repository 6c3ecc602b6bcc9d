# The window kit every feature builds its windows with: window controllers and their conventions, the
# windows and panels that host QML views, toolbars, alerts, window placement, frame autosave, the
# edited mark of a title, and the screens. Below the features: it never includes a feature or the
# shell. Its QML (the close keys every window gets) is the static plugin of qml/.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
add_subdirectory(WindowKit/qml)

list(APPEND app_sources
    WindowKit/Alert.cpp WindowKit/Alert.h
    WindowKit/HostingPanel.cpp WindowKit/HostingPanel.h
    WindowKit/HostingView.cpp WindowKit/HostingView.h
    WindowKit/HostingWindow.cpp WindowKit/HostingWindow.h
    WindowKit/HostingWindowController.cpp WindowKit/HostingWindowController.h
    WindowKit/Screens.cpp WindowKit/Screens.h
    WindowKit/Toolbar.cpp WindowKit/Toolbar.h
    WindowKit/ViewRelease.cpp WindowKit/ViewRelease.h
    WindowKit/WindowController.cpp WindowKit/WindowController.h
    WindowKit/WindowConventions.cpp WindowKit/WindowConventions.h
    WindowKit/WindowCoordinating.cpp WindowKit/WindowCoordinating.h
    WindowKit/WindowEditedMark.cpp WindowKit/WindowEditedMark.h
    WindowKit/WindowFrameAutosave.cpp WindowKit/WindowFrameAutosave.h
    WindowKit/WindowPlacement.cpp WindowKit/WindowPlacement.h
)
list(APPEND app_libraries
    Tarnvik::UICoreQmlEngine
    TarnvikWindowKitQmlplugin
    Qt6::Widgets
)
