/*
 * Gives the program a sound server over the shared PulseAudio connection; when that throws
 * SoundServerError, it returns a NullSoundServer that fails every call with the error's message.
 */
#include "Platform/Audio/SoundServer.h"

#include "Platform/Audio/NullSoundServer.h"
#include "Platform/Pulse/PulseSoundServer.h"

namespace tarnvik::platform {

std::shared_ptr<SoundServer> soundServer()
{
    try {
        return std::make_shared<PulseSoundServer>(PulseConnection::shared());
    } catch (const SoundServerError& error) {
        return std::make_shared<NullSoundServer>(error.message());
    }
}

} // namespace tarnvik::platform
