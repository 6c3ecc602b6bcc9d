#pragma once

#include <cstddef>
#include <vector>

namespace tarnvik::testing {

// Root mean square of samples [begin, end).
double rms(const std::vector<float>& samples, std::size_t begin, std::size_t end);
// The share of a stretch's power at one frequency, 0 to about 1: the mean over its 100-ms pieces, so
// that a tone whose phase jumps now and then (a mix whose rate is being adjusted) still counts.
double powerShareAt(
    const std::vector<float>& samples, std::size_t begin, std::size_t end, double frequency, int sampleRate);

} // namespace tarnvik::testing
