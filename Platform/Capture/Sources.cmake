# Capture: camera discovery over Qt Multimedia, and the device values and provider interface that
# camera and microphone discovery share.
find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/CameraProviders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureDeviceError.h
    ${CMAKE_CURRENT_LIST_DIR}/CaptureDeviceProvider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullCaptureDeviceProvider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtCameraProvider.cpp
)
list(APPEND platform_libraries Qt6::Multimedia)
