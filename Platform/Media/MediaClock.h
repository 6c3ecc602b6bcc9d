#pragma once

#include <cstdint>

namespace tarnvik::platform {

// The one clock every sample is stamped with: the monotonic clock (CLOCK_MONOTONIC, the clock of
// std::chrono::steady_clock). Screen frames, microphone blocks and the recording's start time are all
// read from it, so their times can be compared without conversion.
struct MediaClock {
    static std::int64_t nowUs();
    static double nowSeconds();
};

} // namespace tarnvik::platform
