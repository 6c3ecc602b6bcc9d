#pragma once

#include "Platform/Audio/PulseSoundServer.h"
#include "Platform/Capture/CaptureDeviceProvider.h"

#include <chrono>
#include <map>

namespace tarnvik::platform {

// The microphones of the sound server: its sources, less the monitors of its outputs (they carry what
// is played, not what is heard) and less sources whose port says nothing is plugged in. Follows the
// server's source events; signals arrive on the thread that made the provider (the main thread).
//
// When the server goes away (it restarted, or crashed) every microphone is reported gone, and the
// provider connects again, soon and then less often, until a server answers; its microphones are then
// reported connected.
class PulseMicrophoneProvider final : public CaptureDeviceProvider {
    Q_OBJECT

public:
    // Throws SoundServerError when the server cannot be asked.
    explicit PulseMicrophoneProvider(std::shared_ptr<PulseConnection> connection, QObject* parent = nullptr);
    ~PulseMicrophoneProvider() override;

    QList<CaptureDevice> devices() const override;
    std::optional<CaptureDevice> defaultDevice() const override;

private:
    static bool isMicrophone(const SourceInfo& source);
    static CaptureDevice captureDevice(const SourceInfo& source);

    // Follows the connection's events and lists its microphones; throws when the server cannot be asked.
    void attach(std::shared_ptr<PulseConnection> connection);
    void detach();
    PulseSoundServer& server() const;
    void sourceChanged(pa_subscription_event_type_t type, uint32_t index);
    void serverChanged();
    void connectionLost();
    void reconnect();

    // None while the server is away.
    std::unique_ptr<PulseSoundServer> m_server;
    int m_listener = 0;
    std::chrono::milliseconds m_reconnectDelay;
    // On the provider's thread only: the microphones last seen, by source index (a removed source can no
    // longer be asked for its name), and the default source's name.
    std::map<uint32_t, CaptureDevice> m_listed;
    QString m_defaultSourceName;
};

} // namespace tarnvik::platform
