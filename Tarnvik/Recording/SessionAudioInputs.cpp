#include "Tarnvik/Recording/SessionAudioInputs.h"

#include "Platform/Media/CaptureSession.h"
#include "Tarnvik/Recording/CaptureDevices.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"

namespace tarnvik::app {

SessionAudioInputs::SessionAudioInputs(platform::CaptureSession& session, CaptureDevices& devices)
    : m_session(session), m_devices(devices)
{
}

void SessionAudioInputs::addAudioInput(const platform::CaptureDevice& device)
{
    const std::shared_ptr<platform::AudioInput> input = m_devices.makeAudioInput(device);
    if (!m_session.canAddInput(*input))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the session cannot add the sound input ") + device.description());
    m_session.addInput(input);
}

} // namespace tarnvik::app
