/*
 * Measures how strong one frequency is in mono samples with a Goertzel filter run over
 * Hann-windowed blocks and averaged, and gives the root mean square of a stretch.
 */
#include "tests/support/Audio/ToneAnalysis.h"

#include <cmath>
#include <numbers>

namespace tarnvik::testing {

namespace {

double blockAmplitude(std::span<const float> samples, double sampleRate, double frequency)
{
    // A Hann window keeps a tone that does not fit the stretch a whole number of times from leaking
    // into its neighbours; it halves the amplitude, which is made up below.
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double coefficient = 2.0 * std::cos(step);
    const double count = double(samples.size());
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / count);
        const double current = samples[i] * window + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Power is the squared magnitude of the frequency's bin. A sine of amplitude a over N samples
    // gives about aN/2, and the window halves that to aN/4, so 4·sqrt(power)/N comes back to a.
    // The max() keeps rounding from taking a negative root.
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return 4.0 * std::sqrt(std::max(power, 0.0)) / count;
}

} // namespace

double toneAmplitude(std::span<const float> samples, double sampleRate, double frequency)
{
    // At 48 kHz a block is 4800 samples. 10000 samples give two blocks, and the last 400 are left
    // out. A stretch shorter than one block, such as a 4 ms window, is measured whole.
    const auto block = std::size_t(sampleRate / 10);
    if (samples.size() < block)
        return blockAmplitude(samples, sampleRate, frequency);
    double sum = 0.0;
    std::size_t blocks = 0;
    for (std::size_t start = 0; start + block <= samples.size(); start += block, ++blocks)
        sum += blockAmplitude(samples.subspan(start, block), sampleRate, frequency);
    return sum / double(blocks);
}

double rootMeanSquare(std::span<const float> samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (const float sample : samples)
        sum += double(sample) * sample;
    return std::sqrt(sum / double(samples.size()));
}

} // namespace tarnvik::testing
