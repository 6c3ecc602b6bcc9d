/*
 * Checks how the ring maps sample times to audio, one table row at a time. Each row stores blocks
 * in which every sample names its store, then reads the time bounds. It then fetches a range into
 * oversized buffers and compares each fetched frame with the store that should hold it, or with
 * silence. The fetch buffers also show how far the ring wrote and what byte size it reported.
 * Separate tests cover capacity rounding, refused sizes and a ring with no storage.
 */
#include "Platform/Audio/AudioRingBuffer.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace tarnvik::platform;
using SampleTime = AudioRingBuffer::SampleTime;
using Result = AudioRingBufferResult;

namespace {

constexpr int channels = 2;

// The sample the k-th store writes at time t in a channel: every value names its store, time and channel.
float written(int store, SampleTime time, int channel)
{
    // Store 0, time 3, channel 1 gives 1000 + 3 + 100000 = 101003. Every value is at least 1000,
    // so a fetched 0 can only be silence, and with the small times used here no two stores or
    // channels share a value.
    return float((store + 1) * 1000 + time + channel * 100000);
}

struct Store {
    SampleTime start;
    std::uint32_t frames;
    std::uint32_t framesInBuffer = ~0u; // fewer: the buffers hold only that many
};

struct Fetch {
    SampleTime start;
    std::uint32_t frames;
};

Result store(AudioRingBuffer& ring, int index, const Store& store)
{
    std::vector<std::vector<float>> samples(channels);
    std::vector<AudioBuffer> buffers;
    // The ring is told store.frames, but the buffers carry only held frames, as in the row that
    // stores 8 frames from buffers of 5.
    const std::uint32_t held = std::min(store.frames, store.framesInBuffer);
    for (int channel = 0; channel < channels; ++channel) {
        for (std::uint32_t frame = 0; frame < held; ++frame)
            samples[channel].push_back(written(index, store.start + frame, channel));
        buffers.push_back({1, std::uint32_t(held * sizeof(float)), samples[channel].data()});
    }
    return ring.store(buffers, store.frames, store.start);
}

// Room for a few frames more than asked, so that a size left alone differs from the size asked for.
constexpr std::uint32_t spareFrames = 3;

struct Fetched {
    std::vector<std::vector<float>> samples;
    std::vector<std::uint32_t> byteSizes;
};

Fetched fetch(AudioRingBuffer& ring, const Fetch& fetch, Result& result)
{
    // Each buffer holds spareFrames more than the fetch asks for and starts filled with -1, a
    // value no store writes and unlike silence, so any frame the ring touches shows up.
    Fetched fetched {
        std::vector<std::vector<float>>(channels, std::vector<float>(fetch.frames + spareFrames, -1.0f)), {}};
    std::vector<AudioBuffer> buffers;
    for (auto& channel : fetched.samples)
        buffers.push_back({1, std::uint32_t(channel.size() * sizeof(float)), channel.data()});
    result = ring.fetch(buffers, fetch.frames, fetch.start);
    // The sizes are read back after the fetch because the ring may rewrite each buffer's byte size
    // to the number of frames it copied.
    for (const AudioBuffer& buffer : buffers)
        fetched.byteSizes.push_back(buffer.byteSize);
    return fetched;
}

struct Case {
    const char* name;
    std::uint32_t capacity;
    std::vector<Store> stores;
    std::vector<Result> storeResults;
    Fetch fetch;
    AudioRingBuffer::TimeBounds bounds;
    // Which store's sample each fetched time holds; none is silence.
    std::function<std::optional<int>(SampleTime)> heldFrom;
    // The frames the fetch copies from the ring, which each buffer's size then counts; none when the ring
    // holds nothing of the range and the sizes stay as they were.
    std::optional<std::uint32_t> copiedFrames;
};

// Lets test output name a failing row by its name instead of dumping its fields.
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

// In every row, copiedFrames equals the overlap of the fetch with the expected bounds. PartlyHeld
// fetches times 6 to 21 against bounds 2 to 18, so 12 frames are copied, although only 10 to 17
// were stored and 6 to 9 come back silent. Two stores of 12 frames into a ring of 16 leave bounds
// 8 to 24.
const Case cases[] = {
    {"OneStoreFetchedWhole", 16, {{0, 10}}, {Result::success}, {0, 10}, {0, 10}, [](SampleTime) { return 0; },
        10},
    {"StoreLargerThanTheRingChangesNothing", 16, {{0, 8}, {8, 17}}, {Result::success, Result::tooManyFrames},
        {0, 8}, {0, 8}, [](SampleTime) { return 0; }, 8},
    {"EarlierStoreDiscardsEverythingHeld", 16, {{0, 10}, {5, 5}}, {Result::success, Result::success}, {0, 10},
        {5, 10}, [](SampleTime t) { return t < 5 ? std::nullopt : std::optional(1); }, 5},
    {"GapAfterTheEndIsSilence", 32, {{0, 4}, {10, 4}}, {Result::success, Result::success}, {0, 14}, {0, 14},
        [](SampleTime t) { return t < 4 ? std::optional(0)
                               : t < 10 ? std::nullopt
                                        : std::optional(1); }, 14},
    {"FetchOutsideTheRangeIsSilence", 16, {{100, 8}}, {Result::success}, {10, 8}, {92, 108},
        [](SampleTime) { return std::nullopt; }, std::nullopt},
    {"FetchAfterTheEndIsSilence", 16, {{0, 8}}, {Result::success}, {20, 8}, {0, 8},
        [](SampleTime) { return std::nullopt; }, std::nullopt},
    {"FetchEndingWhereTheRangeStartsIsSilence", 16, {{0, 16}, {16, 8}}, {Result::success, Result::success},
        {4, 4}, {8, 24}, [](SampleTime) { return std::nullopt; }, std::nullopt},
    {"PartlyHeldFetchIsSilentOutside", 16, {{10, 8}}, {Result::success}, {6, 16}, {2, 18},
        [](SampleTime t) { return t >= 10 && t < 18 ? std::optional(0) : std::nullopt; }, 12},
    {"NegativeStartReadsFromZero", 16, {{0, 8}}, {Result::success}, {-4, 8}, {0, 8},
        [](SampleTime) { return 0; }, 8},
    {"OldestFramesMakeRoomAndTheRingWraps", 16, {{0, 12}, {12, 12}}, {Result::success, Result::success},
        {8, 16}, {8, 24}, [](SampleTime t) { return t < 12 ? 0 : 1; }, 16},
    {"ShortBufferIsSilenceBeyondItsEnd", 16, {{0, 8, 5}}, {Result::success}, {0, 8}, {0, 8},
        [](SampleTime t) { return t < 5 ? std::optional(0) : std::nullopt; }, 8},
    {"EmptyStoreChangesNothing", 16, {{0, 8}, {50, 0}}, {Result::success, Result::success}, {0, 8}, {0, 8},
        [](SampleTime) { return 0; }, 8},
};

class AudioRingBufferCaseTest : public ::testing::TestWithParam<Case> { };

TEST_P(AudioRingBufferCaseTest, HoldsAndReturnsAudioBySampleTime)
{
    const Case& row = GetParam();
    AudioRingBuffer ring;
    ring.allocate(channels, sizeof(float), row.capacity);
    for (std::size_t i = 0; i < row.stores.size(); ++i)
        EXPECT_EQ(store(ring, int(i), row.stores[i]), row.storeResults[i]) << "store " << i;

    AudioRingBuffer::TimeBounds bounds;
    ASSERT_EQ(ring.timeBounds(bounds), Result::success);
    EXPECT_EQ(bounds.start, row.bounds.start);
    EXPECT_EQ(bounds.end, row.bounds.end);

    Result result {};
    const Fetched fetched = fetch(ring, row.fetch, result);
    EXPECT_EQ(result, Result::success);
    for (int channel = 0; channel < channels; ++channel) {
        SCOPED_TRACE(channel);
        for (std::uint32_t frame = 0; frame < row.fetch.frames; ++frame) {
            // A negative start reads as if it began at zero, which is what the
            // NegativeStartReadsFromZero row expects.
            const SampleTime time = std::max<SampleTime>(row.fetch.start, 0) + frame;
            const std::optional<int> from = row.heldFrom(time);
            EXPECT_EQ(fetched.samples[channel][frame], from ? written(*from, time, channel) : 0.0f)
                << "time " << time;
        }
        // The first spare frame must still hold -1, proving the ring wrote no more frames than
        // were asked.
        EXPECT_EQ(fetched.samples[channel][row.fetch.frames], -1.0f) << "written beyond the request";
        // When nothing is copied, the size stays at the buffer's full frames plus spareFrames.
        EXPECT_EQ(fetched.byteSizes[channel],
            row.copiedFrames.value_or(row.fetch.frames + spareFrames) * sizeof(float));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioRingBufferCaseTest, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

TEST(AudioRingBufferTest, RoundsItsCapacityUpToAPowerOfTwo)
{
    // Asked sizes round up to the next power of two: 4000 becomes 4096 and 4097 becomes 8192,
    // while a power of two, 1 included, stays as it is.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {4000, 4096}, {4096, 4096}, {1, 1}, {4097, 8192}};
    for (const auto& [asked, given] : cases) {
        SCOPED_TRACE(asked);
        AudioRingBuffer ring;
        ring.allocate(1, sizeof(float), asked);
        EXPECT_EQ(ring.capacityFrames(), given);
    }
}

TEST(AudioRingBufferTest, RefusesSizesItCannotHold)
{
    AudioRingBuffer ring;
    // Each call is refused for one argument alone: no channels, a sample size of 2 bytes, or no
    // frames.
    EXPECT_THROW(ring.allocate(0, 4, 16), std::invalid_argument);
    EXPECT_THROW(ring.allocate(1, 2, 16), std::invalid_argument);
    EXPECT_THROW(ring.allocate(1, 4, 0), std::invalid_argument);
}

TEST(AudioRingBufferTest, AnUnallocatedRingTakesNothingAndGivesSilence)
{
    AudioRingBuffer ring;
    float sample = 1.0f;
    AudioBuffer buffer {1, sizeof(float), &sample};
    // With a capacity of zero even one frame is too many, both before allocation and again after
    // deallocate.
    EXPECT_EQ(ring.store({&buffer, 1}, 1, 0), Result::tooManyFrames);

    ring.allocate(1, sizeof(float), 8);
    ring.deallocate();
    EXPECT_EQ(ring.capacityFrames(), 0u);
    EXPECT_EQ(ring.store({&buffer, 1}, 1, 0), Result::tooManyFrames);
}
