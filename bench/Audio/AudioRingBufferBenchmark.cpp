// Frames per second through the play-through's ring buffer: one store and one fetch of each block, as
// the input and output threads do, for two channels of 32-bit samples in the play-through's ring.
#include "Platform/Audio/AudioRingBuffer.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace tarnvik::platform;

namespace {

constexpr int channels = 2;
constexpr std::uint32_t capacityFrames = 8192;

void storeAndFetch(benchmark::State& state)
{
    const auto frames = std::uint32_t(state.range(0));
    AudioRingBuffer ring;
    ring.allocate(channels, sizeof(float), capacityFrames);
    std::vector<std::vector<float>> input(channels, std::vector<float>(frames, 0.25f));
    std::vector<std::vector<float>> output(channels, std::vector<float>(frames));
    std::vector<AudioBuffer> stored;
    std::vector<AudioBuffer> fetched(channels);
    for (auto& channel : input)
        stored.push_back({1, frames * std::uint32_t(sizeof(float)), channel.data()});
    AudioRingBuffer::SampleTime time = 0;
    for (auto _ : state) {
        ring.store(stored, frames, time);
        for (int channel = 0; channel < channels; ++channel)
            fetched[channel] = {1, frames * std::uint32_t(sizeof(float)), output[channel].data()};
        // The block before the newest: the reader keeps a lead behind the writer, as the play-through does.
        ring.fetch(fetched, frames, time - frames);
        benchmark::DoNotOptimize(output[0].data());
        time += frames;
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * frames * channels * std::int64_t(sizeof(float)) * 2);
}

} // namespace

// 240 frames is one 10 ms fragment at 24 kHz, the play-through's own block.
BENCHMARK(storeAndFetch)->Arg(64)->Arg(240)->Arg(1024)->Arg(4096);

BENCHMARK_MAIN();
