#pragma once

#include "Platform/Audio/SoundServer.h"

namespace tarnvik::platform {

// Stands in when no sound server can be reached: every call fails with "unavailable: " and the reason.
class NullSoundServer final : public SoundServer {
public:
    explicit NullSoundServer(QString reason);

    SoundServerInfo serverInfo() override;
    std::optional<SinkInfo> findSink(const QString& name) override;
    std::optional<SourceInfo> findSource(const QString& name) override;
    QList<SourceInfo> sources() override;
    QList<ModuleInfo> modules() override;
    void setDefaultSink(const QString& name) override;
    void restartSink(const QString& name) override;
    uint32_t loadModule(const QString& name, const QString& argument) override;
    void unloadModule(uint32_t index) override;

private:
    [[noreturn]] void fail() const;

    QString m_reason;
};

} // namespace tarnvik::platform
