#pragma once

#include "Tarnvik/Audio/AudioCaptureSession.h"

#include <memory>

namespace tarnvik::platform {
class AudioInput;
class CaptureSession;
} // namespace tarnvik::platform

namespace tarnvik::app {

class CaptureDevices;

// A capture session's audio inputs: the microphone an output records directly, or the mixed input of
// microphone and system sound the audio engine asks for. Throws ScreenRecorderEngineError when the session
// cannot take the input.
class SessionAudioInputs final : public AudioCaptureSession {
public:
    SessionAudioInputs(platform::CaptureSession& session, CaptureDevices& devices);

    void addAudioInput(const platform::CaptureDevice& device) override;
    void addMixedAudioInput(
        const platform::CaptureDevice& mixed, const QList<platform::CaptureDevice>& sources) override;

private:
    void add(const std::shared_ptr<platform::AudioInput>& input, const platform::CaptureDevice& device);

    platform::CaptureSession& m_session;
    CaptureDevices& m_devices;
};

} // namespace tarnvik::app
