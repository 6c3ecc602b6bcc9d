/*
 * Returns a sound-server recorder for the device, or a NullAudioInput holding the server's error
 * message when it cannot be reached.
 */
#include "Platform/Pulse/MicrophoneInputs.h"

#include "Platform/Audio/SoundServerError.h"
#include "Platform/Media/NullAudioInput.h"
#include "Platform/Pulse/MicrophoneInput.h"
#include "Platform/Pulse/PulseConnection.h"

namespace tarnvik::platform {

std::shared_ptr<AudioInput> makeMicrophoneInput(const CaptureDevice& device)
{
    try {
        // The result is unused: the call is here to throw SoundServerError when no server answers.
        PulseConnection::shared();
        return std::make_shared<MicrophoneInput>(device);
    } catch (const SoundServerError& error) {
        return std::make_shared<NullAudioInput>(error.message());
    }
}

} // namespace tarnvik::platform
