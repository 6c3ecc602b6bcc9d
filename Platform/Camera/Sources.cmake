# Camera: a live picture of one camera (the camera bubble), over Qt Multimedia.
find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/CameraPreview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullCameraPreview.h
    ${CMAKE_CURRENT_LIST_DIR}/QtCameraPreview.cpp
)
list(APPEND platform_libraries Qt6::Multimedia)
