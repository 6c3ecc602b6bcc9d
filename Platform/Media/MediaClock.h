#pragma once

#include <chrono>
#include <cstdint>

namespace tarnvik::platform {

// The one clock every sample is stamped with: the monotonic clock (CLOCK_MONOTONIC, the clock of
// std::chrono::steady_clock and of util::Scheduler). Screen frames, microphone blocks and the
// recording's start time are all read from it, so their times can be compared without conversion.
struct MediaClock {
    static std::int64_t nowUs();
    static double nowSeconds();
    // A time point of the same clock in the seconds nowSeconds() gives (a scheduler's now(), which tests
    // move by hand).
    static double seconds(std::chrono::steady_clock::time_point time);
};

} // namespace tarnvik::platform
