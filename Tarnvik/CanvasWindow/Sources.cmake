# The canvas window: its controller, toolbar layout, sidebar, device menus, object tools, background
# picker and record control, over the canvas model and the slide views of the Recorder module, recording
# through the capture engine. Its views are the QML module Tarnvik.CanvasWindow, a static plugin that
# the window controller imports.
add_subdirectory(CanvasWindow/qml)

list(APPEND app_sources
    CanvasWindow/CanvasBackgroundPicker.cpp CanvasWindow/CanvasBackgroundPicker.h
    CanvasWindow/CanvasDeviceMenu.cpp CanvasWindow/CanvasDeviceMenu.h
    CanvasWindow/CanvasDialogs.cpp CanvasWindow/CanvasDialogs.h
    CanvasWindow/CanvasObjectTools.cpp CanvasWindow/CanvasObjectTools.h
    CanvasWindow/CanvasRecorderWindowController.cpp CanvasWindow/CanvasRecorderWindowController.h
    CanvasWindow/CanvasRecordingEngine.cpp CanvasWindow/CanvasRecordingEngine.h
    CanvasWindow/CanvasToolbarPresenter.cpp CanvasWindow/CanvasToolbarPresenter.h
    CanvasWindow/CanvasWindowModel.cpp CanvasWindow/CanvasWindowModel.h
    CanvasWindow/CanvasWindowPinning.cpp CanvasWindow/CanvasWindowPinning.h
    CanvasWindow/SlideshowSidebar.cpp CanvasWindow/SlideshowSidebar.h
)
list(APPEND app_libraries TarnvikCanvasWindowQmlplugin Recorderplugin)
