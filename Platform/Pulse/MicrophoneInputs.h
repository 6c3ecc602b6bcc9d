#pragma once

#include "Platform/Capture/CaptureDevice.h"
#include "Platform/Media/CaptureInput.h"

#include <memory>

namespace tarnvik::platform {

// The one place that chooses how a microphone (a sound-server source) is recorded: through the sound
// server when it can be reached, else by an input whose start fails with "unavailable: " and the
// server's reason. Not on the main thread: it may wait for the sound server.
std::shared_ptr<AudioInput> makeMicrophoneInput(const CaptureDevice& device);

} // namespace tarnvik::platform
