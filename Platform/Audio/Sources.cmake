# Audio: what the program needs of sound whatever the server: the sound server's interface and its Null
# stand-in, the sample format, the ring buffer and the mixing of several sound inputs by their capture
# times.
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/AudioFormat.h
    ${CMAKE_CURRENT_LIST_DIR}/AudioMixer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioRingBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MixedAudioInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullSoundServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundServer.h
    ${CMAKE_CURRENT_LIST_DIR}/SoundServerError.h
)
