# Upload: where an upload goes, the uploader (checksum, blob, PUT with progress, video), the model of the
# upload window and form, the movie preview they show, and the upload form's view.
find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia)
list(APPEND recorder_sources
    ${CMAKE_CURRENT_LIST_DIR}/PreviewPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingUploadViewModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingUploader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UploadState.cpp
)
list(APPEND recorder_libraries Tarnvik::Auth Qt6::Multimedia)
list(APPEND recorder_qml_files Upload/qml/MoviePreview.qml Upload/qml/RecordingUploadView.qml)
set_source_files_properties(Upload/qml/MoviePreview.qml PROPERTIES QT_RESOURCE_ALIAS MoviePreview.qml)
set_source_files_properties(Upload/qml/RecordingUploadView.qml PROPERTIES QT_RESOURCE_ALIAS RecordingUploadView.qml)
