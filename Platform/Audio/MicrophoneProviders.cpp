#include "Platform/Audio/MicrophoneProviders.h"

#include "Platform/Audio/PulseMicrophoneProvider.h"
#include "Platform/Capture/NullCaptureDeviceProvider.h"

namespace tarnvik::platform {

std::shared_ptr<CaptureDeviceProvider> makeMicrophoneProvider()
{
    try {
        return std::make_shared<PulseMicrophoneProvider>(PulseConnection::shared());
    } catch (const SoundServerError& error) {
        return std::make_shared<NullCaptureDeviceProvider>(error.message());
    }
}

} // namespace tarnvik::platform
