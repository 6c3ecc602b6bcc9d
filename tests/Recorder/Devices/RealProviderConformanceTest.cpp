/*
 * Runs the capture-device conformance suite against the Pulse microphone provider, with a private
 * sound server whose loaded source modules serve as plugged-in microphones. Plugging in loads a
 * sine source under a fixed name and returns that name, and pulling out unloads the module
 * recorded for the name.
 */
#include "Platform/Pulse/PulseMicrophoneProvider.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Devices/CaptureDeviceProviderConformance.h"

namespace tarnvik::testing {

namespace {

// Microphones are the sound server's sources: a test plugs one in by loading a source module.
ProviderUnderTest soundServerMicrophones()
{
    auto server = std::make_shared<PrivateSoundServer>();
    // Maps each source name to the module id that loadModule returned; both lambdas share it, so
    // pulling out finds what plugging in loaded.
    auto modules = std::make_shared<QMap<QString, QString>>();
    return {std::make_shared<platform::PulseMicrophoneProvider>(),
        [server, modules] {
            const QString name = QStringLiteral("PluggedInMicrophone");
            modules->insert(name,
                server->loadModule(
                    QStringLiteral("module-sine-source"), QStringLiteral("source_name=%1").arg(name)));
            return name;
        },
        [server, modules](const QString& id) {
            server->pactl({QStringLiteral("unload-module"), modules->value(id)});
        },
        server};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Real, CaptureDeviceProviderConformance,
    ::testing::Values(ProviderFactory {"SoundServerMicrophones", &soundServerMicrophones}), &providerName);

} // namespace tarnvik::testing
