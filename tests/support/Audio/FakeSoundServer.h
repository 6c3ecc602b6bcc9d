#pragma once

#include "Platform/Audio/SoundServer.h"
#include "Util/Guarded.h"

namespace tarnvik::testing {

// A sound server in memory, set up as the tests' real one: an output "FakeSpeakers" (the default) and a
// microphone "FakeMicrophone" (the default input), both at 48 kHz. It knows two modules: module-null-sink
// (sink_name, rate, channels), which makes an output and its monitor, and module-loopback (source, sink),
// which needs both devices; any other module, and any name it does not know, is refused as the real one
// refuses it. Any thread.
class FakeSoundServer final : public platform::SoundServer {
public:
    FakeSoundServer();

    platform::SoundServerInfo serverInfo() override;
    std::optional<platform::SinkInfo> findSink(const QString& name) override;
    std::optional<platform::SourceInfo> findSource(const QString& name) override;
    QList<platform::SourceInfo> sources() override;
    QList<platform::ModuleInfo> modules() override;
    void setDefaultSink(const QString& name) override;
    void restartSink(const QString& name) override;
    uint32_t loadModule(const QString& name, const QString& argument) override;
    void unloadModule(uint32_t index) override;

private:
    struct State {
        QList<platform::SinkInfo> sinks;
        QList<platform::SourceInfo> sources;
        QList<platform::ModuleInfo> modules;
        QString defaultSink;
        QString defaultSource;
        uint32_t nextIndex = 1;
    };
    using Locked = util::Guarded<State>::Locked;

    static void addSink(Locked& state, const QString& name, uint32_t rate, uint8_t channels,
        std::optional<uint32_t> ownerModule);
    static void removeModule(Locked& state, uint32_t index);

    util::Guarded<State> m_state;
};

} // namespace tarnvik::testing
