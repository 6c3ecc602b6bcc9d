/*
 * Measures audio samples. rms gives the level of a range. powerShareAt splits a range into 100-ms
 * pieces, runs Goertzel's filter on each piece to find the share of its power at one frequency,
 * and averages those shares.
 */
#include "tests/support/Recording/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnvik::testing {

double rms(const std::vector<float>& samples, std::size_t begin, std::size_t end)
{
    end = std::min(end, samples.size());
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    // An empty or out-of-range stretch gives 0 rather than a division by zero.
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0;
}

namespace {

// Goertzel's measure of one frequency in one stretch.
double pieceShare(
    const std::vector<float>& samples, std::size_t begin, std::size_t end, double frequency, int sampleRate)
{
    end = std::min(end, samples.size());
    if (end <= begin)
        return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / sampleRate);
    double previous = 0;
    double beforePrevious = 0;
    double total = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
        total += double(samples[i]) * samples[i];
    }
    // Goertzel's squared magnitude at the frequency, taken from the last two filter states.
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // A pure tone of N samples puts N²/4 × amplitude² here and N × amplitude²/2 in the total.
    return total > 0 ? power / (total * double(end - begin) / 2) : 0;
}

} // namespace

double powerShareAt(
    const std::vector<float>& samples, std::size_t begin, std::size_t end, double frequency, int sampleRate)
{
    end = std::min(end, samples.size());
    // A piece is a tenth of a second, for example 4,800 samples at 48,000 Hz. A tail shorter than
    // a piece is left out, and a stretch shorter than one piece gives 0.
    const std::size_t piece = std::size_t(sampleRate) / 10;
    double sum = 0;
    int count = 0;
    for (std::size_t start = begin; start + piece <= end; start += piece, ++count)
        sum += pieceShare(samples, start, start + piece, frequency, sampleRate);
    return count > 0 ? sum / count : 0;
}

} // namespace tarnvik::testing
