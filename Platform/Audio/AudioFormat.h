#pragma once

#include <cstdint>

namespace tarnvik::platform {

// The shape of the audio a stream carries: 32-bit float samples, interleaved, at this rate and channel
// count. The server converts from and to its devices' own formats.
struct AudioFormat {
    std::uint32_t sampleRate = 48000;
    std::uint8_t channelCount = 1;

    bool operator==(const AudioFormat&) const = default;
};

} // namespace tarnvik::platform
