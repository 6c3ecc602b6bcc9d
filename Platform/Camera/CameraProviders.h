#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

#include <memory>

namespace tarnvik::platform {

// The one place that chooses how cameras are found: Qt Multimedia, which lists Video4Linux devices
// (an empty list where there are none).
std::shared_ptr<CaptureDeviceProvider> makeCameraProvider();

} // namespace tarnvik::platform
