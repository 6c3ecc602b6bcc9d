/*
 * Records what a capture input hands a sink so that tests can inspect it afterwards. receive()
 * copies each sample's timing, its frame size or sound format and the calling thread into a
 * Sample, receiveDrop() counts drops, and inputDidFail() keeps the reason. Every method takes the
 * one mutex, so inputs may call from their own threads while the test reads copies through the
 * getters.
 */
#include "tests/support/Media/SampleCollector.h"

namespace tarnvik::testing {

void SampleCollector::receive(const platform::SampleBuffer& sample)
{
    // The size and sound fields start empty or zero and are set only when the sample carries
    // pixels or an audio block.
    Sample kept {
        sample.mediaType(), sample.ptsUs(), sample.durationUs(), QSize(), 0, 0, std::this_thread::get_id()};
    if (const auto& pixels = sample.pixelBuffer())
        kept.frameSize = pixels->size();
    if (const auto& sound = sample.audioBlock()) {
        kept.sampleRate = sound->sampleRate;
        kept.channelCount = sound->channelCount;
    }
    std::lock_guard lock(m_mutex);
    m_samples.push_back(kept);
}

void SampleCollector::receiveDrop(const platform::SampleBuffer&)
{
    std::lock_guard lock(m_mutex);
    ++m_dropCount;
}

void SampleCollector::inputDidFail(const platform::CaptureInput&, const QString& reason)
{
    std::lock_guard lock(m_mutex);
    m_failures.append(reason);
}

std::vector<SampleCollector::Sample> SampleCollector::samples() const
{
    std::lock_guard lock(m_mutex);
    return m_samples;
}

std::size_t SampleCollector::sampleCount() const
{
    std::lock_guard lock(m_mutex);
    return m_samples.size();
}

int SampleCollector::dropCount() const
{
    std::lock_guard lock(m_mutex);
    return m_dropCount;
}

QStringList SampleCollector::failures() const
{
    std::lock_guard lock(m_mutex);
    return m_failures;
}

} // namespace tarnvik::testing
