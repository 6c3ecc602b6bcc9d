/*
 * Reads steady_clock as microseconds or seconds since its epoch. The static_assert stops the build
 * if that clock were not steady.
 */
#include "Platform/Media/MediaClock.h"

namespace tarnvik::platform {

static_assert(std::chrono::steady_clock::is_steady);

std::int64_t MediaClock::nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double MediaClock::nowSeconds()
{
    // Goes through seconds() so nowSeconds() and a scheduler's time point convert alike.
    return seconds(std::chrono::steady_clock::now());
}

double MediaClock::seconds(std::chrono::steady_clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

} // namespace tarnvik::platform
