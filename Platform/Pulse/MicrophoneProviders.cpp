/*
 * Both entry points hand off to PulseMicrophoneProvider: a fresh provider object, or its static
 * listing over soundServer() to pick the default.
 */
#include "Platform/Pulse/MicrophoneProviders.h"

#include "Platform/Audio/SoundServer.h"
#include "Platform/Pulse/PulseMicrophoneProvider.h"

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
