#pragma once

#include "Platform/Capture/CaptureDevice.h"

#include <QList>

namespace tarnvik::app {

// What the system-audio engine needs of the capture session it sets up: a place for its one audio
// input.
class AudioCaptureSession {
public:
    virtual ~AudioCaptureSession() = default;

    // One sound-server source as the session's audio input. Throws the session's own error when the
    // session cannot take it.
    virtual void addAudioInput(const platform::CaptureDevice& input) = 0;
    // Several sources recorded side by side and mixed in the program by their capture times, as the one
    // audio input `mixed` (a name for log lines). Throws as addAudioInput() does.
    virtual void addMixedAudioInput(
        const platform::CaptureDevice& mixed, const QList<platform::CaptureDevice>& sources) = 0;
};

} // namespace tarnvik::app
