#include "Platform/Audio/MicrophoneProviders.h"

#include "Platform/Audio/PulseMicrophoneProvider.h"
#include "Platform/Audio/SoundServer.h"

namespace tarnvik::platform {

std::shared_ptr<CaptureDeviceProvider> makeMicrophoneProvider()
{
    return std::make_shared<PulseMicrophoneProvider>();
}

std::optional<CaptureDevice> defaultMicrophone()
{
    return PulseMicrophoneProvider::microphones(*soundServer()).defaultDevice;
}

} // namespace tarnvik::platform
