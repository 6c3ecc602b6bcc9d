# Upload: the upload window of a recording or a picked file (its controller, what its view is given, its
# views) and saving a copy of the recording.
add_subdirectory(Upload/qml)

list(APPEND app_sources
    Upload/UploadWindowContent.cpp Upload/UploadWindowContent.h
    Upload/UploadWindowController.cpp Upload/UploadWindowController.h
    Upload/UploadSource.h
    Upload/VideoSaver.cpp Upload/VideoSaver.h
)
list(APPEND app_libraries
    Recorderplugin
    TarnvikUploadQmlplugin
)
