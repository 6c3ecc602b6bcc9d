#pragma once

#include "Util/Error.h"

namespace tarnvik::platform {

// The error of camera and microphone discovery: the platform could not list its devices.
class CaptureDeviceError : public util::Error {
public:
    using util::Error::Error;
};

} // namespace tarnvik::platform
