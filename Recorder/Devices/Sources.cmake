# Devices: the cameras and microphones an owner can choose from and its choice of each, and the errors
# of the canvas's view recorder.
list(APPEND recorder_sources
    ${CMAKE_CURRENT_LIST_DIR}/CaptureSessionError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaDevice.cpp
)
list(APPEND recorder_libraries Tarnvik::Platform)
