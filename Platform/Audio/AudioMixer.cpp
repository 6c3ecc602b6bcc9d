#include "Platform/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnvik::platform {

namespace {

// Blocks of one source that continue one another may be stamped a little apart (their times are whole
// microseconds); up to this much they are taken as continuous.
constexpr std::int64_t continuityUs = 2'000;

std::vector<float> monoSamples(const AudioBlock& block)
{
    const std::int64_t frames = block.frameCount();
    std::vector<float> mono(std::size_t(frames), 0.0f);
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < block.channelCount; ++channel)
            sum += block.samples[std::size_t(frame * block.channelCount + channel)];
        mono[std::size_t(frame)] = sum / float(block.channelCount);
    }
    return mono;
}

} // namespace

AudioMixer::AudioMixer(int sourceCount, std::shared_ptr<SampleSink> sink, std::int64_t latenessLimitUs)
    : m_sink(std::move(sink)), m_latenessLimitUs(latenessLimitUs)
{
    m_state.lock()->sources.resize(std::size_t(sourceCount));
}

void AudioMixer::receive(int source, const SampleBuffer& sample, std::int64_t nowUs)
{
    const std::shared_ptr<const AudioBlock>& block = sample.audioBlock();
    if (!block || block->channelCount <= 0 || block->sampleRate <= 0)
        return;
    Locked state = m_state.lock();
    if (state->failed)
        return;
    if (!state->originUs) {
        state->originUs = sample.ptsUs();
        state->sampleRate = block->sampleRate;
    }
    if (block->sampleRate != state->sampleRate)
        return;
    const auto sampleAt = [&](std::int64_t timeUs) {
        return std::int64_t(std::llround(double(timeUs - *state->originUs) * state->sampleRate / 1e6));
    };
    place(state, state->sources[std::size_t(source)], sampleAt(sample.ptsUs()), monoSamples(*block));

    // Every source has delivered up to the earliest end; one that is further behind than the limit is
    // not waited for. Nothing is mixed beyond what the furthest source has delivered.
    std::int64_t earliestEnd = std::numeric_limits<std::int64_t>::max();
    std::int64_t furthestEnd = std::numeric_limits<std::int64_t>::min();
    for (const Source& each : state->sources) {
        earliestEnd =
            std::min(earliestEnd, each.heard ? each.end() : std::numeric_limits<std::int64_t>::min());
        furthestEnd = std::max(furthestEnd, each.end());
    }
    const std::int64_t given = sampleAt(nowUs - m_latenessLimitUs);
    mixUntil(state, std::min(furthestEnd, std::max(earliestEnd, given)));
}

void AudioMixer::receiveDrop(const SampleBuffer& sample)
{
    if (!m_state.lock()->failed)
        m_sink->receiveDrop(sample);
}

void AudioMixer::flush()
{
    Locked state = m_state.lock();
    if (state->failed)
        return;
    std::int64_t furthestEnd = state->mixedUntil;
    for (const Source& each : state->sources)
        furthestEnd = std::max(furthestEnd, each.end());
    mixUntil(state, furthestEnd);
}

// Puts a block at its sample on the timeline: right after the source's last block when it continues it,
// after silence when it comes later, over what is there when it comes earlier (a source whose timing was
// set again). What was mixed already is not taken back.
void AudioMixer::place(Locked& state, Source& source, std::int64_t at, std::vector<float> samples)
{
    const std::int64_t continuity = continuityUs * state->sampleRate / 1'000'000;
    if (source.heard && std::abs(at - source.end()) <= continuity)
        at = source.end();
    if (!source.heard || source.pending.empty()) {
        source.start = std::max(at, state->mixedUntil);
        source.heard = true;
    }
    if (at > source.end())
        source.pending.insert(source.pending.end(), std::size_t(at - source.end()), 0.0f);
    else if (at < source.end())
        source.pending.resize(std::size_t(std::max<std::int64_t>(at - source.start, 0)));
    const std::int64_t skipped = std::max<std::int64_t>(source.end() - at, 0);
    if (skipped < std::int64_t(samples.size()))
        source.pending.insert(source.pending.end(), samples.begin() + skipped, samples.end());
}

void AudioMixer::mixUntil(Locked& state, std::int64_t until)
{
    const std::int64_t from = state->mixedUntil;
    if (until <= from)
        return;
    auto block = std::make_shared<AudioBlock>();
    block->sampleRate = state->sampleRate;
    block->channelCount = 1;
    block->samples.assign(std::size_t(until - from), 0.0f);
    for (Source& source : state->sources) {
        // What the source holds before `from` was not in time and stays out; what it holds up to `until`
        // is added in.
        while (!source.pending.empty() && source.start < until) {
            if (source.start >= from)
                block->samples[std::size_t(source.start - from)] += source.pending.front();
            source.pending.pop_front();
            ++source.start;
        }
        source.start = std::max(source.start, until);
    }
    for (float& sample : block->samples)
        sample = std::clamp(sample, -1.0f, 1.0f);
    state->mixedUntil = until;
    m_sink->receive(
        SampleBuffer::audio(std::move(block), *state->originUs + from * 1'000'000 / state->sampleRate));
}

void AudioMixer::sourceDidFail(const CaptureInput& mixedInput, const QString& reason)
{
    Locked state = m_state.lock();
    if (std::exchange(state->failed, true))
        return;
    m_sink->inputDidFail(mixedInput, reason);
}

} // namespace tarnvik::platform
