#include "Platform/Media/MediaClock.h"

#include <chrono>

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
    return double(nowUs()) / 1e6;
}

} // namespace tarnvik::platform
