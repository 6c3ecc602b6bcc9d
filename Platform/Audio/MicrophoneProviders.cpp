/*
 * Builds the program's microphone provider, one that follows the sound server's sources.
 */
#include "Platform/Audio/MicrophoneProviders.h"

#include "Platform/Audio/PulseMicrophoneProvider.h"

namespace tarnvik::platform {

std::shared_ptr<CaptureDeviceProvider> makeMicrophoneProvider()
{
    return std::make_shared<PulseMicrophoneProvider>();
}

} // namespace tarnvik::platform
