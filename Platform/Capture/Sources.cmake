# Capture: what camera and microphone discovery share: the device values, the provider interface and
# its stand-in, and the hop off the main thread that asks the platform.
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/CaptureDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureDeviceError.h
    ${CMAKE_CURRENT_LIST_DIR}/CaptureDeviceProvider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullCaptureDeviceProvider.cpp
)
