/*
 * Probes real sound-server audio for tests. TonePlayer fills a playback stream with a sine wave
 * from the stream's callback. SourceRecorder appends every block its record stream delivers to one
 * buffer under a mutex and wakes any waiter. carriesTone takes one-second windows from a recorder
 * and measures the tone's amplitude in each, passing as soon as one falls within tolerance.
 */
#include "tests/support/Audio/AudioProbes.h"

#include "tests/support/Audio/ToneAnalysis.h"

#include <cmath>
#include <numbers>

namespace tarnvik::testing {

using namespace std::chrono_literals;

TonePlayer::TonePlayer(const QString& sinkName, double frequency, float amplitude, std::uint32_t sampleRate)
{
    // Phase advance per sample in radians; e.g. 1000 Hz at 48000 Hz gives 2π/48, so one cycle
    // spans 48 samples.
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    m_stream = std::make_unique<platform::PlaybackStream>(
        std::make_shared<platform::PulseConnection>(QStringLiteral("test tone")), sinkName,
        platform::AudioFormat {sampleRate, 1}, platform::PlaybackStream::Buffering {40ms, 10ms},
        platform::PlaybackStream::Rate::fixed, [this, step, amplitude](float* samples, std::int64_t frames) {
            for (std::int64_t i = 0; i < frames; ++i) {
                samples[i] = amplitude * float(std::sin(m_phase));
                // Wrapping the phase into [0, 2π) keeps it small, so sin keeps its precision
                // however long the tone plays.
                m_phase = std::fmod(m_phase + step, 2.0 * std::numbers::pi);
            }
        });
    m_stream->start();
}

TonePlayer::~TonePlayer() = default;

SourceRecorder::SourceRecorder(const QString& sourceName, std::uint32_t sampleRate) : m_sampleRate(sampleRate)
{
    m_stream = std::make_unique<platform::RecordStream>(
        std::make_shared<platform::PulseConnection>(QStringLiteral("test recorder")), sourceName,
        platform::AudioFormat {sampleRate, 1}, 10ms, [this](const float* samples, std::int64_t frames) {
            const std::lock_guard lock(m_mutex);
            // A null block with a frame count is stored as that many zero samples, so the buffer
            // still grows by every frame reported.
            if (samples)
                m_samples.insert(m_samples.end(), samples, samples + frames);
            else
                m_samples.insert(m_samples.end(), std::size_t(frames), 0.0f);
            m_arrived.notify_all();
        });
    m_stream->start();
}

SourceRecorder::~SourceRecorder()
{
    // Ending the stream first stops the callback that locks m_mutex and writes m_samples before
    // those members are destroyed.
    m_stream.reset();
}

std::vector<float> SourceRecorder::record(std::chrono::milliseconds duration, std::chrono::milliseconds skip)
{
    const auto frames = [this](std::chrono::milliseconds time) {
        // Converts milliseconds to frames, truncating; e.g. 300 ms at 48000 Hz is 14400 frames.
        return std::size_t(time.count() * m_sampleRate / 1000);
    };
    std::unique_lock lock(m_mutex);
    // Positions count from what has already arrived, so samples buffered before the call are never
    // returned; the window starts skip after that point.
    const std::size_t from = m_samples.size() + frames(skip);
    const std::size_t to = from + frames(duration);
    // Allows ten times the audio's own length plus 5 s; e.g. a 300 ms skip and a 1000 ms duration
    // wait at most 18 s.
    const auto deadline = std::chrono::steady_clock::now() + 10 * (skip + duration) + 5s;
    // On timeout an empty vector is returned, which carriesTone reports as the source delivering
    // nothing.
    if (!m_arrived.wait_until(lock, deadline, [&] { return m_samples.size() >= to; }))
        return {};
    return {m_samples.begin() + std::ptrdiff_t(from), m_samples.begin() + std::ptrdiff_t(to)};
}

::testing::AssertionResult carriesTone(SourceRecorder& recorder, double frequency, double amplitude,
    std::chrono::milliseconds skip, double tolerance)
{
    constexpr int seconds = 10;
    std::vector<double> heard;
    for (int second = 0; second < seconds; ++second) {
        // Only the first window skips; each later one starts at whatever has arrived by the time
        // it is asked for.
        const std::vector<float> samples = recorder.record(1000ms, second == 0 ? skip : 0ms);
        if (samples.empty())
            return ::testing::AssertionFailure() << "the source delivered nothing";
        heard.push_back(toneAmplitude(samples, recorder.sampleRate(), frequency));
        // With the defaults, a tone expected at 0.5 passes for any measured amplitude from 0.35 to
        // 0.65.
        if (std::abs(heard.back() - amplitude) <= tolerance)
            return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "no second of " << seconds << " carried the tone at " << amplitude << " ± " << tolerance
            << "; they carried it at";
    // Lists the amplitude heard in each second, in order, so the failure shows how close each
    // came.
    for (const double each : heard)
        failure << ' ' << each;
    return failure;
}

} // namespace tarnvik::testing
