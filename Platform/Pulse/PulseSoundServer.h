/*
 * Declares the sound server that runs over one shared libpulse connection: queries return what the
 * server holds, commands change its default sink and modules. Requests go through the connection
 * handed in at construction, which every caller of connection() shares.
 */
#pragma once

#include "Platform/Audio/SoundServer.h"
#include "Platform/Pulse/PulseConnection.h"

namespace tarnvik::platform {

// The sound server over one libpulse connection.
class PulseSoundServer final : public SoundServer {
public:
    explicit PulseSoundServer(std::shared_ptr<PulseConnection> connection);

    // Returns the shared pointer itself, so a stream built on it keeps the same connection alive.
    const std::shared_ptr<PulseConnection>& connection() const { return m_connection; }

    SoundServerInfo serverInfo() override;
    std::optional<SinkInfo> findSink(const QString& name) override;
    std::optional<SourceInfo> findSource(const QString& name) override;
    // Not part of SoundServer: looks a source up by its server index.
    std::optional<SourceInfo> findSource(uint32_t index);
    QList<SourceInfo> sources() override;
    QList<ModuleInfo> modules() override;

    void setDefaultSink(const QString& name) override;
    void restartSink(const QString& name) override;
    uint32_t loadModule(const QString& name, const QString& argument) override;
    void unloadModule(uint32_t index) override;

private:
    std::shared_ptr<PulseConnection> m_connection;
};

} // namespace tarnvik::platform
