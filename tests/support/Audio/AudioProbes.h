#pragma once

#include "Platform/Pulse/PlaybackStream.h"
#include "Platform/Pulse/RecordStream.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

namespace tarnvik::testing {

// Plays a sine into a sink (or the default output, which it then follows like any program's sound), on a
// connection of its own, from construction to destruction.
class TonePlayer {
public:
    TonePlayer(
        const QString& sinkName, double frequency, float amplitude = 0.5f, std::uint32_t sampleRate = 48000);
    ~TonePlayer();

private:
    std::unique_ptr<platform::PlaybackStream> m_stream;
    double m_phase = 0.0; // the stream's thread
};

// Records a source as mono samples on a connection of its own.
class SourceRecorder {
public:
    explicit SourceRecorder(const QString& sourceName, std::uint32_t sampleRate = 48000);
    ~SourceRecorder();

    // Waits (up to a generous limit) until `skip` and then `duration` more of audio have arrived, and returns
    // the latter; empty when it did not arrive in time.
    std::vector<float> record(
        std::chrono::milliseconds duration, std::chrono::milliseconds skip = std::chrono::milliseconds(300));

    std::uint32_t sampleRate() const { return m_sampleRate; }

private:
    std::uint32_t m_sampleRate;
    std::mutex m_mutex; // guards the two below
    std::condition_variable m_arrived;
    std::vector<float> m_samples;
    std::unique_ptr<platform::RecordStream> m_stream;
};

// Whether the recorder's source carries a tone of `frequency` at `amplitude` (± `tolerance`) for one whole
// second after `skip`: the first second that does, of ten at most. A machine busy elsewhere may starve a
// client's real-time stream for a moment, and a second with such a moment hears the tone only in part;
// checks of what a stream carries leave those moments aside (bench/Audio's play-through-latency counts
// them). The failure names the amplitude of each second heard.
::testing::AssertionResult carriesTone(SourceRecorder& recorder, double frequency, double amplitude,
    std::chrono::milliseconds skip = std::chrono::milliseconds(500), double tolerance = 0.15);

} // namespace tarnvik::testing
