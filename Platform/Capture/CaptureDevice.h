#pragma once

#include "Util/MediaValues.h"

#include <QMetaType>
#include <QString>

namespace tarnvik::platform {

// What kind of device the platform says it is. Cameras are listed built-in first, then external, then
// the rest; a platform that cannot tell leaves the type unspecified.
enum class CaptureDeviceType { builtIn = 1, external, unspecified };

int sortPriority(CaptureDeviceType type);

// A camera or microphone as the platform lists it. The id is the platform's name for the device (a
// sound-server source name, a camera's device id) and identifies it: the device manager counts two
// values with one id as one device, as a platform object is one object.
struct CaptureDevice {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    QString id;
    QString name;
    util::DevicePosition position = util::DevicePosition::unspecified;
    CaptureDeviceType type = CaptureDeviceType::unspecified;

    // The text log lines show for the device: its name and its id.
    QString description() const;

    bool operator==(const CaptureDevice&) const = default;
};

} // namespace tarnvik::platform

Q_DECLARE_METATYPE(tarnvik::platform::CaptureDevice)
