/*
 * Adapts a capture session to the AudioCaptureSession interface the audio engine sets up through.
 * Each device becomes an audio input made by CaptureDevices. A mixed device wraps one input per
 * source into a single MixedAudioInput, which the session takes as one input.
 */
#include "Tarnvik/Recording/SessionAudioInputs.h"

#include "Platform/Audio/MixedAudioInput.h"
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
    add(m_devices.makeAudioInput(device), device);
}

void SessionAudioInputs::addMixedAudioInput(
    const platform::CaptureDevice& mixed, const QList<platform::CaptureDevice>& sources)
{
    QList<std::shared_ptr<platform::AudioInput>> inputs;
    // An empty source list still yields a mixed input, with no inputs inside it.
    for (const platform::CaptureDevice& source : sources)
        inputs.append(m_devices.makeAudioInput(source));
    add(std::make_shared<platform::MixedAudioInput>(mixed.name, std::move(inputs)), mixed);
}

void SessionAudioInputs::add(
    const std::shared_ptr<platform::AudioInput>& input, const platform::CaptureDevice& device)
{
    // The check comes before the add so that a refusal becomes an invalidConfiguration error
    // naming the device, which the engine reports as a failed set-up.
    if (!m_session.canAddInput(*input))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the session cannot add the sound input ") + device.description());
    m_session.addInput(input);
}

} // namespace tarnvik::app
