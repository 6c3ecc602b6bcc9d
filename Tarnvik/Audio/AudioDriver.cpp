/*
 * Creates and removes the loopback null sink on the sound server, and reports whether a server is
 * there to host it. setActive() loads a null sink only when no sink of the device's name exists
 * yet. On deactivation it unloads only the module that owns that sink, and only when that module
 * is among the program's own modules, so a same-named device made by something else is left in
 * place.
 */
#include "Tarnvik/Audio/AudioDriver.h"

#include "Platform/Audio/SoundServer.h"
#include "Platform/Integration/Integration.h"
#include "Tarnvik/Audio/AudioEngine.h"
#include "Tarnvik/Audio/OwnedModules.h"
#include "Tarnvik/Logging.h"

namespace tarnvik::app {

namespace {

// Stereo: the null sink is made with two channels at AudioDriver::sampleRate.
constexpr uint8_t channelCount = 2;

// The module that made the device, when this program did.
std::optional<uint32_t> ownedModuleOfDevice(platform::SoundServer& server)
{
    // A sink with no owner module, or none at all, gives nothing to unload.
    const std::optional<platform::SinkInfo> device = server.findSink(AudioDriver::deviceUid);
    if (!device || !device->ownerModule)
        return std::nullopt;
    // Matching against the program's own module list is what keeps a foreign device of the same
    // name from being unloaded.
    for (const platform::ModuleInfo& module : ownedModules::list(server)) {
        if (module.index == *device->ownerModule)
            return module.index;
    }
    return std::nullopt;
}

} // namespace

bool AudioDriver::install()
{
    // pluginId() has a value only when the server's info could be read, so this stands for a
    // reachable sound server.
    if (AudioEngine::pluginId()) {
        logger().debug(QStringLiteral("Driver already installed"));
        return true;
    }
    return false;
}

void AudioDriver::setActive(DeviceActivation activation)
{
    if (!AudioEngine::pluginId())
        return;
    const bool activating = activation == DeviceActivation::active;
    try {
        const std::shared_ptr<platform::SoundServer> server = platform::integration().soundServer();
        // Activating when the sink already exists does nothing, which makes repeated activation
        // harmless.
        if (activating && !server->findSink(deviceUid))
            ownedModules::loadNullSink(*server, deviceUid, deviceUid, sampleRate, channelCount);
        else if (!activating) {
            if (const std::optional<uint32_t> module = ownedModuleOfDevice(*server))
                server->unloadModule(*module);
        }
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("activating/deactivating audio device"));
        // Errors end the call here, so the success line below is only logged when no step threw.
        logger().error(error);
        return;
    }
    logger().debug(QStringLiteral("Succesfully changed driver activation: ")
        + (activating ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace tarnvik::app
