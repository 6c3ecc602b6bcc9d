#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

#include <memory>

namespace tarnvik::platform {

// The one place that chooses how microphones are found: the sound server's sources, or, when no sound
// server can be reached, a provider that reports microphones unavailable with the server's reason.
std::shared_ptr<CaptureDeviceProvider> makeMicrophoneProvider();

} // namespace tarnvik::platform
