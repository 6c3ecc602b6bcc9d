#pragma once

#include "Platform/Capture/CaptureDevice.h"

#include <QMetaType>

#include <optional>

namespace tarnvik::recorder {

// The user's choice of one capture device of one kind: which camera or microphone, whether access to
// that kind was granted, and whether the user has it switched on. A value, copied on assignment; build
// one with designated initialisers: MediaDevice {.kind = MediaDevice::Kind::camera, .isOn = true}.
// It has no equality of its own: code that compares two choices compares their fields.
struct MediaDevice {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(bool isAuthorized MEMBER isAuthorized CONSTANT)
    Q_PROPERTY(bool isOn MEMBER isOn CONSTANT)
    Q_PROPERTY(bool hasDevice READ hasDevice CONSTANT)
    Q_PROPERTY(bool isEnabled READ isEnabled CONSTANT)

public:
    enum class Kind { camera = 1, microphone };
    Q_ENUM(Kind)

    Kind kind; // always given; the device manager keeps the kind of its two choices
    std::optional<platform::CaptureDevice> device = std::nullopt;
    bool isAuthorized = false;
    bool isOn = false;

    bool hasDevice() const { return device.has_value(); }
    bool isEnabled() const { return isAuthorized && isOn; }
    // The device to capture: only while the choice is enabled, also when a device is set.
    std::optional<platform::CaptureDevice> enabledDevice() const;
};

} // namespace tarnvik::recorder

Q_DECLARE_METATYPE(tarnvik::recorder::MediaDevice)
