# The movie writer over FFmpeg: encoders, colour conversion with libyuv, fragmented MP4 and its fast-start
# rewrite, the movie-file capture output, and reading a movie file's facts.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil)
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
    ${CMAKE_CURRENT_LIST_DIR}/AssetWriterStatus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EncodedPacketSink.h
    ${CMAKE_CURRENT_LIST_DIR}/FFmpegHandles.h
    ${CMAKE_CURRENT_LIST_DIR}/FastStartRewriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileAvioContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FragmentedMp4Writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaFileProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieFileOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieSettings.h
    ${CMAKE_CURRENT_LIST_DIR}/MovieWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieWriterCore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovieWriterInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoFrameConverter.cpp
)
list(APPEND platform_libraries
    PkgConfig::FFMPEG
    Tarnvik::libyuv
)
