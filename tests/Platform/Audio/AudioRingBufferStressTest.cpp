// One writer and one reader hammer the ring at once, as the play-through's two threads do. Built with
// ThreadSanitizer, which fails the run on any data race; the reader also checks every sample it gets:
// since the content is a function of sample time, a sample is either that time's value or silence.
#include "Platform/Audio/AudioRingBuffer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

using namespace tarnvik::platform;
using SampleTime = AudioRingBuffer::SampleTime;

namespace {

constexpr int channels = 2;
constexpr std::uint32_t largestBlock = 512;

float valueAt(SampleTime time, int channel)
{
    return float(1 + (time * 7 + channel * 3) % 4000000);
}

struct Outcome {
    std::int64_t checked = 0;
    std::int64_t heard = 0;
    std::int64_t wrong = 0;
};

void write(AudioRingBuffer& ring, const std::atomic<bool>& done)
{
    std::mt19937 random(1);
    std::vector<std::vector<float>> samples(channels, std::vector<float>(largestBlock));
    std::vector<AudioBuffer> buffers(channels);
    SampleTime time = 0;
    while (!done.load(std::memory_order_relaxed)) {
        const auto frames = std::uint32_t(std::uniform_int_distribution<int>(1, largestBlock)(random));
        for (int channel = 0; channel < channels; ++channel) {
            for (std::uint32_t frame = 0; frame < frames; ++frame)
                samples[channel][frame] = valueAt(time + frame, channel);
            buffers[channel] = {1, frames * std::uint32_t(sizeof(float)), samples[channel].data()};
        }
        ring.store(buffers, frames, time);
        time += frames;
        const int event = std::uniform_int_distribution<int>(0, 99)(random);
        if (event == 0)
            time += std::uniform_int_distribution<int>(1, 3 * largestBlock)(random); // a lost stretch
        else if (event == 1)
            time = std::max<SampleTime>(
                0, time - std::uniform_int_distribution<int>(1, 2 * largestBlock)(random));
    }
}

Outcome read(AudioRingBuffer& ring, const std::atomic<bool>& done)
{
    std::mt19937 random(2);
    std::vector<std::vector<float>> samples(channels, std::vector<float>(largestBlock));
    std::vector<AudioBuffer> buffers(channels);
    const auto capacity = SampleTime(ring.capacityFrames());
    Outcome outcome;
    while (!done.load(std::memory_order_relaxed)) {
        AudioRingBuffer::TimeBounds held;
        if (ring.timeBounds(held) != AudioRingBufferResult::success)
            continue;
        // Anywhere from well before the oldest frame to past the newest: outside, partly inside, and right
        // where the writer overwrites.
        const SampleTime start = std::uniform_int_distribution<SampleTime>(
            held.end - capacity - largestBlock, held.end + 64)(random);
        const auto frames = std::uint32_t(std::uniform_int_distribution<int>(1, largestBlock)(random));
        for (int channel = 0; channel < channels; ++channel)
            buffers[channel] = {1, frames * std::uint32_t(sizeof(float)), samples[channel].data()};
        if (ring.fetch(buffers, frames, start) != AudioRingBufferResult::success)
            continue;
        const SampleTime from = std::max<SampleTime>(start, 0);
        for (int channel = 0; channel < channels; ++channel) {
            for (std::uint32_t frame = 0; frame < frames; ++frame) {
                const float sample = samples[channel][frame];
                ++outcome.checked;
                if (sample == 0.0f)
                    continue;
                ++outcome.heard;
                if (sample != valueAt(from + frame, channel))
                    ++outcome.wrong;
            }
        }
    }
    return outcome;
}

class AudioRingBufferStressTest : public ::testing::TestWithParam<std::uint32_t> { };

TEST_P(AudioRingBufferStressTest, ReaderGetsEachTimesOwnAudioOrSilenceWhileTheWriterRuns)
{
    AudioRingBuffer ring;
    ring.allocate(channels, sizeof(float), GetParam());
    std::atomic<bool> done {false};
    std::thread writer([&] { write(ring, done); });
    Outcome outcome;
    std::thread reader([&] { outcome = read(ring, done); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    done.store(true);
    writer.join();
    reader.join();

    EXPECT_EQ(outcome.wrong, 0) << "of " << outcome.checked << " samples checked";
    EXPECT_GT(outcome.checked, 10000);
    EXPECT_GT(outcome.heard, outcome.checked / 10)
        << "the reader heard almost nothing: the check proved little";
}

// A small ring puts the reader where the writer overwrites all the time; a large one is the play-through's.
INSTANTIATE_TEST_SUITE_P(Capacities, AudioRingBufferStressTest, ::testing::Values(1024u, 8192u),
    [](const ::testing::TestParamInfo<std::uint32_t>& info) {
        return "Frames" + std::to_string(info.param);
    });

} // namespace
