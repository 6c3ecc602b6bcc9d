# Audio: the sound server (PulseAudio, or PipeWire's pulse server) through libpulse: the shared
# connection, devices and modules, microphones, record and playback streams, the play-through with its
# ring buffer, and the mixing of several sound inputs by their capture times.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET GLOBAL libpulse)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/AudioFormat.h
    ${CMAKE_CURRENT_LIST_DIR}/AudioLogging.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioMixer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioRingBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CAPlayThrough.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CAPlayThroughHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MicrophoneProviders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixedAudioInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullSoundServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlaybackStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayThrough.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PulseConnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PulseMicrophoneProvider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PulseSoundServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PulseStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundServerRequests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StreamClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundServerError.h
)
list(APPEND platform_libraries PkgConfig::PULSE)
