# The capture-session layer: sessions, inputs, outputs and sample buffers on one monotonic clock, the
# Null sound input, new files, and the helpers views use on Qt's media player.
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/CaptureInput.h
    ${CMAKE_CURRENT_LIST_DIR}/CaptureLogging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureOutput.h
    ${CMAKE_CURRENT_LIST_DIR}/CaptureSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DevicePixels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NewFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullAudioInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelBufferPool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerHelpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedSerialQueue.cpp
)
