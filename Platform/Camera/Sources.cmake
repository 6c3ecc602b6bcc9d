# Camera: everything that speaks Qt Multimedia about cameras: the list of cameras and its changes
# (a device provider) and a live picture of one camera (the camera preview), each with the one place
# that chooses it, and the preview's interface and stand-in.
find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/CameraPreview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CameraProviders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullCameraPreview.h
    ${CMAKE_CURRENT_LIST_DIR}/QtCameraPreview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtCameraProvider.cpp
)
list(APPEND platform_libraries Qt6::Multimedia)
