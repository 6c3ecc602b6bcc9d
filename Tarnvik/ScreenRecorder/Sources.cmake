# Screen recorder: the model of one screen or GIF recording, its controller, and the four windows
# around a recording (configuration panel, recording controls, camera bubble, region picker), whose
# QML views are the static plugin of qml/.
add_subdirectory(ScreenRecorder/qml)

list(APPEND app_sources
    ScreenRecorder/CameraWindowController.cpp ScreenRecorder/CameraWindowController.h
    ScreenRecorder/MediaDeviceChoice.cpp ScreenRecorder/MediaDeviceChoice.h
    ScreenRecorder/RecordingWindows.cpp ScreenRecorder/RecordingWindows.h
    ScreenRecorder/RegionCameraOffset.cpp ScreenRecorder/RegionCameraOffset.h
    ScreenRecorder/RegionGeometry.cpp ScreenRecorder/RegionGeometry.h
    ScreenRecorder/ScreenRecorder.cpp ScreenRecorder/ScreenRecorder.h
    ScreenRecorder/ScreenRecorderConfigurationWindowController.cpp
    ScreenRecorder/ScreenRecorderConfigurationWindowController.h
    ScreenRecorder/ScreenRecorderController.cpp ScreenRecorder/ScreenRecorderController.h
    ScreenRecorder/ScreenRecorderControlsWindowController.cpp ScreenRecorder/ScreenRecorderControlsWindowController.h
    ScreenRecorder/ScreenRecorderServices.cpp ScreenRecorder/ScreenRecorderServices.h
    ScreenRecorder/ScreenRecorderState.cpp ScreenRecorder/ScreenRecorderState.h
    ScreenRecorder/ScreenRegionPickerWindow.cpp ScreenRecorder/ScreenRegionPickerWindow.h
)
list(APPEND app_libraries TarnvikScreenRecorderQmlplugin Recorderplugin)
