# Audio: system audio for movie recordings: the loopback device and the engine that swaps the default
# output, plays it through to the real output and mixes it with the microphone.
list(APPEND app_sources
    ${CMAKE_CURRENT_LIST_DIR}/AudioCaptureSession.h
    ${CMAKE_CURRENT_LIST_DIR}/AudioDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioEngineError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OwnedModules.cpp
)
list(APPEND app_libraries Tarnvik::Platform)
