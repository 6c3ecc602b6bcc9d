#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"
#include "Platform/Pulse/SoundServerRequests.h"

#include <chrono>
#include <memory>
#include <optional>

namespace tarnvik::platform {

// The microphones of the sound server: its sources, less the monitors of its outputs (they carry what
// is played, not what is heard) and less sources whose port says nothing is plugged in. Every question
// goes to the server through SoundServerRequests, so the main thread never waits on it; the first listing
// connects, and from then on the server's source events are followed.
//
// When the server goes away (it restarted or crashed) or stops answering, every microphone is reported
// gone, and the provider asks again, soon and then less often, until a server answers; its microphones
// are then reported connected. Lives on the main thread.
class PulseMicrophoneProvider final : public CaptureDeviceProvider {
    Q_OBJECT

public:
    // Asks the server nothing yet.
    explicit PulseMicrophoneProvider(QObject* parent = nullptr);
    ~PulseMicrophoneProvider() override;

    // Throws SoundServerError when the server cannot be reached or does not answer in time.
    QCoro::Task<CaptureDeviceList> listDevices() override;

    // Blocks until the server answers: on the request queue, or another thread that is not the main one.
    static CaptureDeviceList microphones(SoundServer& server);

private:
    void scheduleRefresh();
    QCoro::Task<> refresh();
    void serverLost();

    std::unique_ptr<SoundServerRequests> m_requests;
    // The microphones last reported, whose differences from the next listing are reported; none before
    // the first listing.
    std::optional<CaptureDeviceList> m_reported;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    bool m_retryPending = false;
    std::chrono::milliseconds m_retryDelay;
};

} // namespace tarnvik::platform
