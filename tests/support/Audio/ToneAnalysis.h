#pragma once

#include <span>

namespace tarnvik::testing {

// The amplitude of one frequency in a stretch of mono audio (the Goertzel algorithm, over blocks of
// 0.1 s, averaged): a sine of amplitude a at that frequency gives about a, other frequencies about 0, and
// a tone heard only half the time about a/2. The short blocks let a tone the play-through pitched a few
// tenths of a percent off still count in full.
double toneAmplitude(std::span<const float> samples, double sampleRate, double frequency);

double rootMeanSquare(std::span<const float> samples);

} // namespace tarnvik::testing
