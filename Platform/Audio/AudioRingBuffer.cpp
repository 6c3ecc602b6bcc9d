#include "Platform/Audio/AudioRingBuffer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace tarnvik::platform {

namespace {

constexpr std::uint32_t largestCapacityFrames = 1u << 30;

std::uint32_t* words(const AudioBuffer& buffer)
{
    return static_cast<std::uint32_t*>(buffer.data);
}

void zeroWords(std::uint32_t* destination, std::size_t count)
{
    std::fill_n(destination, count, 0u);
}

} // namespace

void AudioRingBuffer::allocate(int channelCount, std::uint32_t bytesPerFrame, std::uint32_t capacityFrames)
{
    deallocate();
    if (channelCount <= 0 || bytesPerFrame == 0 || bytesPerFrame % 4 != 0 || capacityFrames == 0
        || capacityFrames > largestCapacityFrames)
        throw std::invalid_argument(
            "audio ring buffer: channels, 32-bit samples and a capacity up to 2^30 frames");
    m_capacityFrames = std::bit_ceil(capacityFrames);
    m_capacityMask = m_capacityFrames - 1;
    m_bytesPerFrame = bytesPerFrame;
    m_channelCount = channelCount;
    m_capacityWords = std::size_t(m_capacityFrames) * wordsPerFrame();
    // Value-initialised atomics are zero: the buffers start silent.
    m_samples = std::make_unique<std::atomic<std::uint32_t>[]>(m_capacityWords * std::size_t(channelCount));
    for (BoundsEntry& entry : m_boundsQueue) {
        entry.start.store(0, std::memory_order_relaxed);
        entry.end.store(0, std::memory_order_relaxed);
        entry.updateCounter.store(0, std::memory_order_relaxed);
    }
    m_boundsIndex.store(0, std::memory_order_release);
}

void AudioRingBuffer::deallocate()
{
    m_samples.reset();
    m_channelCount = 0;
    m_bytesPerFrame = 0;
    m_capacityFrames = 0;
    m_capacityMask = 0;
    m_capacityWords = 0;
}

AudioRingBufferResult AudioRingBuffer::store(
    std::span<const AudioBuffer> buffers, std::uint32_t frameCount, SampleTime startTime)
{
    if (frameCount == 0)
        return AudioRingBufferResult::success;
    if (frameCount > m_capacityFrames)
        return AudioRingBufferResult::tooManyFrames;
    const SampleTime endTime = startTime + frameCount;

    // The new bounds go out before any sample is written, so the reader never takes the part being
    // overwritten for held audio.
    TimeBounds held = ownTimeBounds();
    if (startTime < held.end) {
        setTimeBounds(startTime, startTime); // time went backwards: everything held is dropped
    } else if (endTime - held.start > SampleTime(m_capacityFrames)) {
        const SampleTime newStart = endTime - m_capacityFrames;
        setTimeBounds(newStart, std::max(newStart, held.end));
    }
    held = ownTimeBounds();
    if (startTime > held.end)
        zeroRange(held.end, startTime);
    for (int channelIndex = 0; channelIndex < m_channelCount; ++channelIndex) {
        // A channel without a buffer, or the part beyond a short buffer, is silence.
        const bool hasBuffer = std::size_t(channelIndex) < buffers.size();
        const std::uint32_t sourceFrames =
            hasBuffer ? std::min(frameCount, buffers[channelIndex].byteSize / m_bytesPerFrame) : 0;
        copyIn(channelIndex, hasBuffer ? words(buffers[channelIndex]) : nullptr, sourceFrames, startTime,
            endTime);
    }
    setTimeBounds(held.start, endTime);
    return AudioRingBufferResult::success;
}

AudioRingBufferResult AudioRingBuffer::fetch(
    std::span<AudioBuffer> buffers, std::uint32_t frameCount, SampleTime startTime)
{
    const std::size_t channels = std::min(buffers.size(), std::size_t(m_channelCount));
    for (std::size_t channelIndex = 0; channelIndex < channels; ++channelIndex)
        frameCount = std::min(frameCount, buffers[channelIndex].byteSize / m_bytesPerFrame);
    if (frameCount == 0 || channels == 0)
        return AudioRingBufferResult::success;
    const std::size_t requestWords = std::size_t(frameCount) * wordsPerFrame();
    const auto silence = [&] {
        for (std::size_t channelIndex = 0; channelIndex < channels; ++channelIndex)
            zeroWords(words(buffers[channelIndex]), requestWords);
    };

    startTime = std::max<SampleTime>(startTime, 0);
    const SampleTime endTime = startTime + frameCount;
    TimeBounds held;
    if (timeBounds(held) != AudioRingBufferResult::success) {
        silence();
        return AudioRingBufferResult::inconsistentTimeBounds;
    }
    if (startTime > held.end || endTime < held.start) {
        silence();
        return AudioRingBufferResult::success;
    }
    const SampleTime copyStart = std::max(startTime, held.start);
    const SampleTime copyEnd = std::max(copyStart, std::min(endTime, held.end));
    if (copyStart == copyEnd) {
        silence();
        return AudioRingBufferResult::success;
    }

    const std::size_t headWords = std::size_t(copyStart - startTime) * wordsPerFrame();
    const std::size_t copiedWords = std::size_t(copyEnd - copyStart) * wordsPerFrame();
    for (std::size_t channelIndex = 0; channelIndex < channels; ++channelIndex) {
        std::uint32_t* destination = words(buffers[channelIndex]);
        zeroWords(destination, headWords);
        copyOut(int(channelIndex), destination + headWords, copyStart, copyEnd);
        zeroWords(destination + headWords + copiedWords, requestWords - headWords - copiedWords);
        // What was copied from the ring, not the silence around it.
        buffers[channelIndex].byteSize = std::uint32_t(copyEnd - copyStart) * m_bytesPerFrame;
    }

    // Whatever the writer dropped from the held range while we copied may have been overwritten by
    // another time's audio: that part becomes silence. (The writer publishes a range before it writes
    // beyond it, and samples are stored with release and loaded with acquire: any sample we saw of such a
    // write means we see that range now.)
    TimeBounds after;
    SampleTime validStart = copyEnd;
    if (timeBounds(after) == AudioRingBufferResult::success && after.start >= held.start)
        validStart = std::clamp(after.start, copyStart, copyEnd);
    if (validStart > copyStart) {
        for (std::size_t channelIndex = 0; channelIndex < channels; ++channelIndex)
            zeroWords(words(buffers[channelIndex]) + headWords,
                std::size_t(validStart - copyStart) * wordsPerFrame());
    }
    return AudioRingBufferResult::success;
}

AudioRingBufferResult AudioRingBuffer::timeBounds(TimeBounds& bounds) const
{
    for (int attempt = 0; attempt < consistentReadAttempts; ++attempt) {
        const std::uint32_t index = m_boundsIndex.load(std::memory_order_acquire);
        const BoundsEntry& entry = m_boundsQueue[index % boundsQueueSize];
        bounds.start = entry.start.load(std::memory_order_acquire);
        bounds.end = entry.end.load(std::memory_order_acquire);
        const std::uint32_t counter = entry.updateCounter.load(std::memory_order_acquire);
        // The entry is rewritten only after the index has moved a whole queue on; had the writer begun that
        // while we read, our acquire loads of its release stores would make us see the index there.
        const std::uint32_t advanced = m_boundsIndex.load(std::memory_order_relaxed) - index;
        if (counter == index && advanced < boundsQueueSize - 1)
            return AudioRingBufferResult::success;
    }
    return AudioRingBufferResult::inconsistentTimeBounds;
}

void AudioRingBuffer::setTimeBounds(SampleTime start, SampleTime end)
{
    std::uint32_t current = m_boundsIndex.load(std::memory_order_relaxed);
    const std::uint32_t next = current + 1;
    BoundsEntry& entry = m_boundsQueue[next % boundsQueueSize];
    // Release stores, here and for samples: a reader that sees any of them sees every earlier publication.
    entry.start.store(start, std::memory_order_release);
    entry.end.store(end, std::memory_order_release);
    entry.updateCounter.store(next, std::memory_order_release);
    // The only writer: the exchange always succeeds; it is the full barrier that publishes the entry.
    m_boundsIndex.compare_exchange_strong(current, next, std::memory_order_seq_cst);
}

AudioRingBuffer::TimeBounds AudioRingBuffer::ownTimeBounds() const
{
    const BoundsEntry& entry = m_boundsQueue[m_boundsIndex.load(std::memory_order_relaxed) % boundsQueueSize];
    return {entry.start.load(std::memory_order_relaxed), entry.end.load(std::memory_order_relaxed)};
}

void AudioRingBuffer::zeroRange(SampleTime start, SampleTime end)
{
    for (int channelIndex = 0; channelIndex < m_channelCount; ++channelIndex)
        copyIn(channelIndex, nullptr, 0, start, end);
}

// The ring wraps: a range of times is at most two runs of words, up to the buffer's end and on from 0.
void AudioRingBuffer::copyIn(int channelIndex, const std::uint32_t* source, std::uint32_t sourceFrames,
    SampleTime start, SampleTime end)
{
    std::atomic<std::uint32_t>* ring = channel(channelIndex);
    const std::size_t total = std::size_t(end - start) * wordsPerFrame();
    const std::size_t given = std::size_t(sourceFrames) * wordsPerFrame();
    std::size_t position = wordOffset(start);
    for (std::size_t i = 0; i < total; ++i) {
        ring[position].store(i < given ? source[i] : 0u, std::memory_order_release);
        if (++position == m_capacityWords)
            position = 0;
    }
}

void AudioRingBuffer::copyOut(int channelIndex, std::uint32_t* destination, SampleTime start, SampleTime end)
{
    std::atomic<std::uint32_t>* ring = channel(channelIndex);
    const std::size_t total = std::size_t(end - start) * wordsPerFrame();
    std::size_t position = wordOffset(start);
    for (std::size_t i = 0; i < total; ++i) {
        destination[i] = ring[position].load(std::memory_order_acquire);
        if (++position == m_capacityWords)
            position = 0;
    }
}

} // namespace tarnvik::platform
