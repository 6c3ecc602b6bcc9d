#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

#include <memory>
#include <optional>

namespace tarnvik::platform {

// The one place that chooses how microphones are found: the sound server's sources. Where no server
// answers, listing fails with the reason and the provider keeps looking for one, so that a server that
// starts (or comes back) later is found.
std::shared_ptr<CaptureDeviceProvider> makeMicrophoneProvider();

// The sound server's default microphone, none when it has none. Blocks until the server answers, so
// never on the main thread; throws SoundServerError when no server answers.
std::optional<CaptureDevice> defaultMicrophone();

} // namespace tarnvik::platform
