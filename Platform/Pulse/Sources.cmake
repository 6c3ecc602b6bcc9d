# PulseAudio (or PipeWire's pulse server) through libpulse: the shared connection, devices and modules,
# microphones and their provider, record and playback streams and their clock, and the play-through.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET GLOBAL libpulse)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/AudioLogging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CAPlayThrough.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CAPlayThroughHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MicrophoneInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayThrough.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlaybackStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PulseConnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PulseMicrophoneProvider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PulseSoundServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PulseStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundServerRequests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StreamClock.cpp
)
list(APPEND platform_libraries
    PkgConfig::PULSE
)
