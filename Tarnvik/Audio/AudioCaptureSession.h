#pragma once

#include "Platform/Capture/CaptureDevice.h"

namespace tarnvik::app {

// What the system-audio engine needs of the capture session it sets up: a place for its one audio
// input, the mixed input it made (a sound-server source the recording then reads).
class AudioCaptureSession {
public:
    virtual ~AudioCaptureSession() = default;

    // Throws the session's own error when the session cannot take the input.
    virtual void addAudioInput(const platform::CaptureDevice& input) = 0;
};

} // namespace tarnvik::app
