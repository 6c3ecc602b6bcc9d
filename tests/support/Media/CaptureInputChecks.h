#pragma once

#include "Platform/Media/CaptureInput.h"
#include "tests/support/Media/SampleCollector.h"

#include <functional>

namespace tarnvik::testing {

// What every capture input promises its session, checked alike for screens and microphones, real or
// fake. `enough` samples show that a run has got going.

// Turns the event loop until the sink holds `count` samples; false after ten seconds.
bool waitForSamples(const SampleCollector& sink, std::size_t count);
// After stop() nothing more arrives, and a new start delivers to its own sink.
void expectNothingAfterItsStopAndAStartAgain(platform::CaptureInput& input, std::size_t enough);
// A stop that comes while the input's thread is busy in the sink with a sample (a slow encoder, a loaded
// machine) waits for it and ends the capture: nothing crashes and nothing arrives afterwards.
void expectAStopWhileTheSinkIsBusyToEndTheCapture(platform::CaptureInput& input);
// A second start while running is refused.
void expectASecondStartRefused(platform::CaptureInput& input);
// Taking the device away is told once, with a reason, and ends the samples; stop() still returns.
void expectALostDeviceToldOnce(
    platform::CaptureInput& input, const std::function<void()>& takeDeviceAway, std::size_t enough);

} // namespace tarnvik::testing
