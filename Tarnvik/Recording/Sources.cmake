# Recording: the description of one recording, the capture engine that runs it, and the outputs that
# turn its samples into a movie or a GIF.
list(APPEND app_sources
    ${CMAKE_CURRENT_LIST_DIR}/CaptureDevices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GifRecorderOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecorderEngineOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingDelegate.h
    ${CMAKE_CURRENT_LIST_DIR}/ScreenRecorderConfiguration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenRecorderEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenRecorderEngineError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SessionAudioInputs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoRecorderDataOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoRecorderFileOutput.cpp
)
list(APPEND app_libraries Tarnvik::Platform)
