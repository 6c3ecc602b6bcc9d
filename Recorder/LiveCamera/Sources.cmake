# LiveCamera: a camera's live picture in a bubble, for the canvas's camera bubble and the screen
# recorder's alike: the feed over the platform's camera preview, the painter of the mirrored disc and
# the view that shows both with what keeps the camera from showing.
list(APPEND recorder_sources
    ${CMAKE_CURRENT_LIST_DIR}/CameraFeed.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LiveCameraView.cpp
)
list(APPEND recorder_qml_files LiveCamera/qml/LiveCamera.qml)
