#pragma once

#include "Platform/Capture/CaptureDevice.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace tarnvik::platform {

// What the program asks of the sound server: its devices by name, the default output, and modules
// (the loopback device, the mixed input). Sinks and sources are named by their names, which stay the
// same across the server's life; indexes only name modules.

struct SoundServerInfo {
    QString serverName; // "pulseaudio", "PulseAudio (on PipeWire 0.3.65)"
    QString serverVersion;
    QString defaultSinkName;
    QString defaultSourceName;
};

struct SinkInfo {
    uint32_t index = 0;
    QString name;
    QString description;
    QString monitorSourceName;
    uint32_t sampleRate = 0;
    uint8_t channelCount = 0;
    std::optional<uint32_t> ownerModule; // none when no module owns it
};

struct SourceInfo {
    uint32_t index = 0;
    QString name;
    QString description;
    bool isMonitor = false; // the monitor of a sink: what is played, not a microphone
    bool isPluggedIn = true; // false when its port says nothing is plugged into it
    CaptureDeviceType type = CaptureDeviceType::unspecified;
    uint32_t sampleRate = 0;
    uint8_t channelCount = 0;
    std::optional<uint32_t> ownerModule;
};

struct ModuleInfo {
    uint32_t index = 0;
    QString name;
    QString argument;
};

// Every operation may be called from any thread but the server's own event thread, and blocks until the
// server has answered. Failures throw SoundServerError.
class SoundServer {
public:
    virtual ~SoundServer() = default;

    virtual SoundServerInfo serverInfo() = 0;
    virtual std::optional<SinkInfo> findSink(const QString& name) = 0;
    virtual std::optional<SourceInfo> findSource(const QString& name) = 0;
    virtual QList<SourceInfo> sources() = 0;
    virtual QList<ModuleInfo> modules() = 0;

    virtual void setDefaultSink(const QString& name) = 0;
    // A sink made of nothing renders its first two seconds, and every stretch it is idle, in one block,
    // and keeps to the latency its clients ask for only from the next block on. Restarting it (suspend
    // and resume) makes it keep to that latency at once; its clients pause for a moment.
    virtual void restartSink(const QString& name) = 0;
    // Loads a module with its argument text and returns its index.
    virtual uint32_t loadModule(const QString& name, const QString& argument) = 0;
    virtual void unloadModule(uint32_t index) = 0;
};

} // namespace tarnvik::platform
