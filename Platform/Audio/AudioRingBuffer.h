#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace tarnvik::platform {

// One channel's buffer of audio, as the ring reads and writes it: `byteSize` bytes at `data`, which is
// aligned for 32-bit samples. A fetch that finds audio held sets `byteSize` to the bytes it copied from
// the ring (the silence it fills in around them is not counted); one that finds none leaves it.
struct AudioBuffer {
    std::uint32_t channelCount = 1;
    std::uint32_t byteSize = 0;
    void* data = nullptr;
};

enum class AudioRingBufferResult {
    success = 1,
    tooManyFrames, // a store larger than the ring
    inconsistentTimeBounds, // the writer moved the held range too often to read it; try again
};

// Carries non-interleaved audio from one real-time thread to another without locks, addressed by 64-bit
// sample times. Exactly one thread stores and one other thread fetches and reads the time bounds; both
// run without locks or allocation. The writer publishes the range of times it holds in a small queue of
// bounds entries, so that the reader always sees one consistent range while the writer moves on.
//
// Every sample word and every bound is an atomic, stored with release and loaded with acquire (plain moves
// on x86), so the two threads never race in the sense of the C++ memory model: a sample the writer
// overwrites while the reader copies it is caught by reading the bounds again afterwards, and comes out
// as silence instead of another time's audio.
class AudioRingBuffer {
public:
    using SampleTime = std::int64_t;

    struct TimeBounds {
        SampleTime start = 0;
        SampleTime end = 0; // exclusive
    };

    AudioRingBuffer() = default;
    AudioRingBuffer(const AudioRingBuffer&) = delete;
    AudioRingBuffer& operator=(const AudioRingBuffer&) = delete;

    // Frees earlier storage and makes room for `capacityFrames`, rounded up to a power of two, zero-filled
    // and holding no time. Samples are 32-bit words: `bytesPerFrame` (of one channel) is a multiple of 4.
    // Throws std::bad_alloc, or std::invalid_argument for a size it cannot hold.
    void allocate(int channelCount, std::uint32_t bytesPerFrame, std::uint32_t capacityFrames);
    void deallocate();

    std::uint32_t capacityFrames() const { return m_capacityFrames; }

    // Writer only. One buffer per channel; a buffer shorter than the frames is taken as silence beyond
    // its end. A store that starts before the held end discards everything held; one that leaves a gap
    // after it fills the gap with silence.
    AudioRingBufferResult store(
        std::span<const AudioBuffer> buffers, std::uint32_t frameCount, SampleTime startTime);

    // Reader only. Fills every buffer with `frameCount` frames from `startTime` (a negative time reads from
    // 0): the frames held, silence for the rest. A buffer smaller than the request limits it. Each buffer's
    // `byteSize` then counts the held frames copied (see AudioBuffer).
    AudioRingBufferResult fetch(
        std::span<AudioBuffer> buffers, std::uint32_t frameCount, SampleTime startTime);

    // Reader (or writer). On failure `bounds` keeps the last values read.
    AudioRingBufferResult timeBounds(TimeBounds& bounds) const;

private:
    static constexpr std::uint32_t boundsQueueSize = 32;
    static constexpr int consistentReadAttempts = 8;

    struct BoundsEntry {
        std::atomic<SampleTime> start {0};
        std::atomic<SampleTime> end {0};
        std::atomic<std::uint32_t> updateCounter {0};
    };

    std::uint32_t wordsPerFrame() const { return m_bytesPerFrame / 4; }
    std::atomic<std::uint32_t>* channel(int index)
    {
        return m_samples.get() + std::size_t(index) * m_capacityWords;
    }
    std::size_t wordOffset(SampleTime time) const
    {
        return std::size_t(time & m_capacityMask) * wordsPerFrame();
    }

    // Writer side.
    void setTimeBounds(SampleTime start, SampleTime end);
    TimeBounds ownTimeBounds() const;
    void zeroRange(SampleTime start, SampleTime end);
    void copyIn(int channelIndex, const std::uint32_t* source, std::uint32_t sourceFrames, SampleTime start,
        SampleTime end);

    // Reader side.
    void copyOut(int channelIndex, std::uint32_t* destination, SampleTime start, SampleTime end);

    std::unique_ptr<std::atomic<std::uint32_t>[]> m_samples; // channel after channel
    int m_channelCount = 0;
    std::uint32_t m_bytesPerFrame = 0;
    std::uint32_t m_capacityFrames = 0;
    std::uint32_t m_capacityMask = 0;
    std::size_t m_capacityWords = 0; // per channel
    std::array<BoundsEntry, boundsQueueSize> m_boundsQueue;
    std::atomic<std::uint32_t> m_boundsIndex {0};
};

} // namespace tarnvik::platform
