/*
 * Makes test sound on a thread of its own. start() launches run(), which joins the shared
 * timeline, waits for each 480-sample block's ready time, fills the block from sampleAt() and
 * hands it to the sink until stop() or fail() requests a stop. Under accelerated pacing, weak
 * pointers to the blocks handed on let waitForPipeline() hold production while 50 of them are
 * still alive downstream. When the loop ends, the thread leaves the timeline, and SyntheticFailure
 * tells the sink of any failure.
 */
#include "tests/support/Media/SyntheticAudioSource.h"

#include "Platform/Media/MediaError.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <pthread.h>

namespace tarnvik::testing {

using platform::AudioBlock;
using platform::MediaError;
using platform::MediaErrorKind;
using platform::SampleBuffer;
using platform::SampleSink;

SyntheticAudioSource::SyntheticAudioSource(Sound sound, std::shared_ptr<SyntheticTimeline> timeline)
    : m_sound(sound), m_timeline(std::move(timeline))
{
}

SyntheticAudioSource::~SyntheticAudioSource()
{
    stop();
}

QString SyntheticAudioSource::description() const
{
    return m_sound == Sound::sine ? QStringLiteral("<SyntheticAudioSource 440 Hz>")
                                  : QStringLiteral("<SyntheticAudioSource beep every second>");
}

void SyntheticAudioSource::start(std::shared_ptr<SampleSink> sink)
{
    if (m_thread.joinable())
        throw MediaError(
            MediaErrorKind::invalidState, QStringLiteral("the synthetic sound is running already"));
    // These are reset before the thread exists, so counts and a reason from an earlier run do not
    // carry over. watch() comes after the thread is made because the stop source only exists then;
    // a fail() before that finds a source with no stop state, and its request does nothing.
    m_producedCount = 0;
    m_failure.reset();
    m_thread = std::jthread([this, sink = std::move(sink)](std::stop_token stop) { run(stop, sink); });
    m_failure.watch(m_thread.get_stop_source());
}

void SyntheticAudioSource::fail(const QString& reason)
{
    m_failure.fail(reason);
}

void SyntheticAudioSource::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
}

void SyntheticAudioSource::run(std::stop_token stop, std::shared_ptr<SampleSink> sink)
{
    pthread_setname_np(pthread_self(), "synthetic-audio");
    const int participant = m_timeline->join();
    const std::int64_t originUs = m_timeline->originUs();
    std::deque<std::weak_ptr<const AudioBlock>> handedOn;
    for (std::int64_t firstSample = 0;; firstSample += blockFrameCount) {
        // Times come from the sample count, not from a clock. For block 2 (firstSample 960), the
        // stamp is origin + 20000 µs and the block is ready at origin + 30000 µs, once its last
        // sample would be in.
        const std::int64_t ptsUs = originUs + firstSample * 1'000'000 / sampleRate;
        // A device delivers a block once its last sample is in.
        const std::int64_t readyUs = originUs + (firstSample + blockFrameCount) * 1'000'000 / sampleRate;
        // Waiting for the pipeline after its turn on the timeline holds the other sources there too.
        if (!m_timeline->waitUntil(participant, readyUs, stop) || !waitForPipeline(handedOn, stop))
            break;
        auto block = std::make_shared<AudioBlock>();
        block->sampleRate = sampleRate;
        block->channelCount = 1;
        block->samples.resize(blockFrameCount);
        for (int i = 0; i < blockFrameCount; ++i)
            block->samples[std::size_t(i)] = sampleAt(firstSample + i);
        // Only accelerated pacing tracks blocks. In real time handedOn stays empty, so
        // waitForPipeline() never waits.
        if (m_timeline->pacing() == SyntheticTimeline::Pacing::accelerated)
            handedOn.push_back(block);
        ++m_producedCount;
        sink->receive(SampleBuffer::audio(std::move(block), ptsUs));
    }
    // After leaving, this source's slot is empty, so the other sources no longer wait on its
    // position.
    m_timeline->leave(participant);
    m_failure.reportTo(*sink, *this);
}

bool SyntheticAudioSource::waitForPipeline(
    std::deque<std::weak_ptr<const AudioBlock>>& handedOn, const std::stop_token& stop) const
{
    const auto forgetReleased = [&handedOn] {
        // A block expires once the pipeline has released every shared_ptr to it, so the entries
        // left are blocks still held downstream.
        std::erase_if(handedOn, [](const auto& block) { return block.expired(); });
    };
    forgetReleased();
    while (int(handedOn.size()) >= maxBlocksInFlight) {
        if (stop.stop_requested())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        forgetReleased();
    }
    return !stop.stop_requested();
}

float SyntheticAudioSource::sampleAt(std::int64_t sampleIndex) const
{
    // The phase comes from the absolute sample index, so the waves run on without a break across
    // block boundaries.
    const double seconds = double(sampleIndex) / sampleRate;
    if (m_sound == Sound::sine)
        return float(0.5 * std::sin(2 * std::numbers::pi * 440 * seconds));
    // 100000 µs at 48000 Hz is 4800 samples, so samples 0 to 4799 of every 48000 carry the 1 kHz
    // tone.
    const bool isBeep = sampleIndex % sampleRate < beepDurationUs * sampleRate / 1'000'000;
    return isBeep ? float(0.5 * std::sin(2 * std::numbers::pi * 1000 * seconds)) : 0.0f;
}

} // namespace tarnvik::testing
