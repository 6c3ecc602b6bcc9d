#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

#include <memory>

class QMediaDevices;

namespace tarnvik::platform {

// The cameras Qt Multimedia finds (Video4Linux devices), followed through its change signal.
class QtCameraProvider final : public CaptureDeviceProvider {
    Q_OBJECT

public:
    explicit QtCameraProvider(QObject* parent = nullptr);
    ~QtCameraProvider() override;

    QList<CaptureDevice> devices() const override;
    std::optional<CaptureDevice> defaultDevice() const override;

private:
    // Qt tells only that the list changed; the difference to the last list gives the events.
    void videoInputsChanged();

    std::unique_ptr<QMediaDevices> m_mediaDevices;
    QList<CaptureDevice> m_known;
    std::optional<CaptureDevice> m_knownDefault;
};

} // namespace tarnvik::platform
