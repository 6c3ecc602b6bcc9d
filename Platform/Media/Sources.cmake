# The capture-session layer (sessions, inputs, outputs, sample buffers on one monotonic clock; the
# microphone as an input, its Null stand-in and the place that chooses), the movie writer over FFmpeg,
# the GIF encoder over libimagequant and cgif, and the helpers views use on Qt's media player.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
pkg_check_modules(CGIF REQUIRED IMPORTED_TARGET cgif)
# libyuv ships no pkg-config file.
find_path(LIBYUV_INCLUDE_DIR libyuv.h REQUIRED)
find_library(LIBYUV_LIBRARY yuv REQUIRED)
if(NOT TARGET Tarnvik::libyuv)
    add_library(Tarnvik::libyuv UNKNOWN IMPORTED)
    set_target_properties(Tarnvik::libyuv PROPERTIES
        IMPORTED_LOCATION ${LIBYUV_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${LIBYUV_INCLUDE_DIR})
endif()

list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/AudioEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureLogging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DevicePixels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FastStartRewriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileAvioContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FragmentedMp4Writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GifEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GifFrameQuantizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LargeBlockCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaFileProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MicrophoneInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MicrophoneInputs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieFileOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieWriterCore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieWriterInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NewFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullAudioInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelBufferPool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerHelpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedSerialQueue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoFrameConverter.cpp
)
list(APPEND platform_libraries
    PkgConfig::FFMPEG
    PkgConfig::IMAGEQUANT
    PkgConfig::CGIF
    Tarnvik::libyuv
)
