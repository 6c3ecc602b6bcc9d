# Audio: system audio for movie recordings: the loopback device and the engine that swaps the default
# output, plays it through to the real output and mixes it with the microphone.
list(APPEND app_sources
    ${CMAKE_CURRENT_LIST_DIR}/AudioCaptureSession.h
    ${CMAKE_CURRENT_LIST_DIR}/AudioDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioGuardian.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioEngineError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OwnedModules.cpp
)
list(APPEND app_libraries Tarnvik::Platform)

# The guardian that sets the sound back should the program die mid-recording: a program of its own,
# build/<preset>/Tarnvik/tarnvik-audio-guardian, beside the application; the library knows where the build
# put it, for programs that do not sit beside it (tests).
function(tarnvik_add_audio_guardian_executable)
    add_executable(tarnvik-audio-guardian ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AudioGuardianMain.cpp)
    target_link_libraries(tarnvik-audio-guardian PRIVATE TarnvikApp)
    tarnvik_target_defaults(tarnvik-audio-guardian)
    set_property(SOURCE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AudioGuardian.cpp APPEND PROPERTY
        COMPILE_DEFINITIONS "TARNVIK_AUDIO_GUARDIAN=\"$<TARGET_FILE:tarnvik-audio-guardian>\"")
endfunction()
