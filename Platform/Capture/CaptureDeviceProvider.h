#pragma once

#include "Platform/Capture/CaptureDevice.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

namespace tarnvik::platform {

// The connected devices of one kind, in the platform's order, and the one the system uses when none is
// named, when it has one (it is among the devices).
struct CaptureDeviceList {
    QList<CaptureDevice> devices;
    std::optional<CaptureDevice> defaultDevice;

    bool operator==(const CaptureDeviceList&) const = default;
};

// Lists the connected devices of one kind (cameras or microphones) and tells when one comes or goes.
// Lives on the main thread; its signals and answers arrive there.
class CaptureDeviceProvider : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks the platform without holding up the main thread; throws (the area's error) when the platform
    // cannot be asked. The answer comes also when the provider goes meanwhile.
    virtual QCoro::Task<CaptureDeviceList> listDevices() = 0;

protected:
    // Tells of every device in one list but not the other (by id), and of a new default device.
    void reportChanges(const CaptureDeviceList& previous, const CaptureDeviceList& current);

signals:
    void deviceConnected(const tarnvik::platform::CaptureDevice& device);
    void deviceDisconnected(const tarnvik::platform::CaptureDevice& device);
    // The system's default device changed; the list itself may be unchanged.
    void defaultDeviceChanged();
};

} // namespace tarnvik::platform
