#pragma once

#include "Tarnvik/Audio/AudioCaptureSession.h"

namespace tarnvik::platform {
class CaptureSession;
}

namespace tarnvik::app {

class CaptureDevices;

// A capture session's audio inputs: the microphone an output records directly, or the mixed input the
// audio engine makes. Throws ScreenRecorderEngineError when the session cannot take the input.
class SessionAudioInputs final : public AudioCaptureSession {
public:
    SessionAudioInputs(platform::CaptureSession& session, CaptureDevices& devices);

    void addAudioInput(const platform::CaptureDevice& device) override;

private:
    platform::CaptureSession& m_session;
    CaptureDevices& m_devices;
};

} // namespace tarnvik::app
