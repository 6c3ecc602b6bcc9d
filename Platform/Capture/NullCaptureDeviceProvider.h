#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

namespace tarnvik::platform {

// Stands in where the platform cannot list devices of a kind: every question fails with
// "unavailable: " and the reason, so callers log why the list stays empty.
class NullCaptureDeviceProvider final : public CaptureDeviceProvider {
    Q_OBJECT

public:
    explicit NullCaptureDeviceProvider(QString reason, QObject* parent = nullptr);

    QCoro::Task<CaptureDeviceList> listDevices() override;

private:
    [[noreturn]] void fail() const;

    QString m_reason;
};

} // namespace tarnvik::platform
