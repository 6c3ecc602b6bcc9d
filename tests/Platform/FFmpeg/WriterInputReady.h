#pragma once

#include "Platform/FFmpeg/MovieWriterInput.h"

#include <chrono>
#include <thread>

namespace tarnvik::testing {

// Whether the input takes another sample within a few seconds: a writer that stopped never does.
inline bool becomesReady(const platform::MovieWriterInput& input)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!input.isReadyForMoreMediaData()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace tarnvik::testing
