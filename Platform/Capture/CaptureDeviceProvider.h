#pragma once

#include "Platform/Capture/CaptureDevice.h"

#include <QList>
#include <QObject>

#include <optional>

namespace tarnvik::platform {

// Lists the connected devices of one kind (cameras or microphones) and tells when one comes or goes.
// Lives on the main thread; its signals arrive there.
class CaptureDeviceProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The connected devices, in the platform's order. Throws when the platform cannot be asked.
    virtual QList<CaptureDevice> devices() const = 0;

    // The device the system uses when none is named, when it has one. Throws as devices() does.
    virtual std::optional<CaptureDevice> defaultDevice() const = 0;

signals:
    void deviceConnected(const tarnvik::platform::CaptureDevice& device);
    void deviceDisconnected(const tarnvik::platform::CaptureDevice& device);
    // The system's default device changed; the list itself may be unchanged.
    void defaultDeviceChanged();
};

} // namespace tarnvik::platform
