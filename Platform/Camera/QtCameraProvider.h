#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

#include <memory>
#include <optional>

namespace tarnvik::platform {

// The cameras Qt Multimedia finds (Video4Linux devices), followed through its change signal. Qt
// Multimedia asks the sound server for its devices when it starts, and waits for it: it lives on a queue
// of its own, never on the main thread (the provider's end waits for it to have started).
class QtCameraProvider final : public CaptureDeviceProvider {
    Q_OBJECT

public:
    explicit QtCameraProvider(QObject* parent = nullptr);
    ~QtCameraProvider() override;

    QCoro::Task<CaptureDeviceList> listDevices() override;

private:
    class Follower;

    // Qt tells only that the list changed; the difference to the last list gives the signals.
    void camerasChanged(const CaptureDeviceList& cameras);

    std::unique_ptr<Follower> m_follower;
    // The cameras last reported; none before the first listing.
    std::optional<CaptureDeviceList> m_reported;
};

} // namespace tarnvik::platform
