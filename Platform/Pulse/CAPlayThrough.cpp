#include "Platform/Pulse/CAPlayThrough.h"

#include "Platform/Pulse/PulseSoundServer.h"

#include <algorithm>
#include <cmath>

namespace tarnvik::platform {

namespace {

using namespace std::chrono_literals;

// One input fragment; the ring holds twenty of them, the reader keeps two behind the newest input,
// and the output holds three.
constexpr auto inputFragment = 10ms;
constexpr int ringFragments = 20;
constexpr int leadFragments = 2;
constexpr PlaybackStream::Buffering outputBuffering {30ms, 10ms};

// The varispeed. After each alignment the reader's lead is measured for a while; that is where it
// settled, and the rate is held at the input's until the lead, averaged over a few seconds, strays from it
// by more than the tolerance (its jitter stays well inside). Then the lead's error, in seconds, times the
// correction factor gives the rate's change, up to the limit (half a percent is far beyond any two clocks'
// drift, and inaudible). Two devices on one clock are never resampled.
// A lead more than two fragments beyond its goal (input that came in a burst, as a device made of
// nothing delivers its first seconds) is cut at once instead: the delay stays short.
constexpr double leadSettlingSeconds = 2.0;
constexpr int excessLeadFragments = 2;
// Beyond this the lead is cut at once, whatever its average.
constexpr int largestLeadFragments = 4;
constexpr double leadAveragingSeconds = 2.0;
constexpr double leadToleranceSeconds = 0.003;
constexpr double rateAdjustmentSeconds = 0.5;
constexpr double rateCorrectionPerSecond = 0.5;
constexpr double largestRateCorrection = 0.005;

} // namespace

CAPlayThrough::CAPlayThrough(
    const QString& inputSourceName, const QString& outputSinkName, std::function<void()> deviceLost)
    : m_deviceLost(std::move(deviceLost)), m_inputConnection(std::make_shared<PulseConnection>(
                                               QStringLiteral("com.tarnvik.desktop.play-through.input"))),
      m_outputConnection(
          std::make_shared<PulseConnection>(QStringLiteral("com.tarnvik.desktop.play-through.output")))
{
    PulseSoundServer server(m_inputConnection);
    const std::optional<SourceInfo> source = server.findSource(inputSourceName);
    if (!source)
        throw SoundServerError(
            SoundServerErrorKind::operationFailed, QStringLiteral("no input named ") + inputSourceName);
    const std::optional<SinkInfo> sink = server.findSink(outputSinkName);
    if (!sink)
        throw SoundServerError(
            SoundServerErrorKind::operationFailed, QStringLiteral("no output named ") + outputSinkName);

    // The input's rate (the server converts to the output's), and only as many channels as both have.
    m_format = {source->sampleRate, std::min(source->channelCount, sink->channelCount)};
    m_bufferFrames = m_format.sampleRate
        * std::chrono::duration_cast<std::chrono::microseconds>(inputFragment).count() / 1000000;
    m_leadFrames = leadFragments * m_bufferFrames;
    m_playbackRate = m_format.sampleRate;
    m_ringBuffer.allocate(
        m_format.channelCount, sizeof(float), std::uint32_t(ringFragments * m_bufferFrames));
    m_inputBuffers = makePlanar(m_format.channelCount, m_bufferFrames);
    m_outputBuffers = makePlanar(m_format.channelCount, m_bufferFrames);

    const auto lost = [this] { m_deviceLost(); };
    m_input = std::make_unique<RecordStream>(
        m_inputConnection, inputSourceName, m_format, inputFragment,
        [this](const float* samples, std::int64_t frames) { input(samples, frames); }, lost);
    m_output = std::make_unique<PlaybackStream>(
        m_outputConnection, outputSinkName, m_format, outputBuffering, PlaybackStream::Rate::variable,
        [this](float* samples, std::int64_t frames) { render(samples, frames); }, lost);
}

CAPlayThrough::~CAPlayThrough()
{
    // Paused first, so neither thread runs while the streams are taken down (in reverse order of members).
    try {
        stop();
    } catch (const SoundServerError&) {
        // The server is gone already; taking the streams down is all that is left.
    }
}

CAPlayThrough::Planar CAPlayThrough::makePlanar(int channelCount, std::int64_t capacityFrames)
{
    Planar planar {std::vector<float>(std::size_t(channelCount * capacityFrames)), {}, capacityFrames};
    for (int channel = 0; channel < channelCount; ++channel)
        planar.buffers.push_back({1, 0, planar.samples.data() + channel * capacityFrames});
    return planar;
}

void CAPlayThrough::start()
{
    if (isRunning())
        return;
    m_firstInputTime.store(-1, std::memory_order_release);
    m_realign.store(true, std::memory_order_release);
    m_input->start();
    m_output->start();
}

void CAPlayThrough::stop()
{
    if (!isRunning())
        return;
    m_input->stop();
    m_output->stop();
    m_firstInputTime.store(-1, std::memory_order_release);
    m_realign.store(true, std::memory_order_release);
}

bool CAPlayThrough::isRunning() const
{
    return m_input->isRunning() || m_output->isRunning();
}

void CAPlayThrough::input(const float* samples, std::int64_t frames)
{
    const int channels = m_format.channelCount;
    if (samples) {
        for (std::int64_t done = 0; done < frames;) {
            const std::int64_t count = std::min(frames - done, m_inputBuffers.capacityFrames);
            for (int channel = 0; channel < channels; ++channel) {
                auto* planar = static_cast<float*>(m_inputBuffers.buffers[channel].data);
                for (std::int64_t frame = 0; frame < count; ++frame)
                    planar[frame] = samples[(done + frame) * channels + channel];
                m_inputBuffers.buffers[channel].byteSize = std::uint32_t(count * sizeof(float));
            }
            m_ringBuffer.store(m_inputBuffers.buffers, std::uint32_t(count), m_inputTime + done);
            done += count;
        }
    }
    // A stretch the server lost only moves time on: the next store fills it with silence.
    if (m_firstInputTime.load(std::memory_order_relaxed) < 0)
        m_firstInputTime.store(m_inputTime, std::memory_order_release);
    m_inputTime += frames;
}

void CAPlayThrough::render(float* samples, std::int64_t frames)
{
    for (std::int64_t done = 0; done < frames;) {
        const std::int64_t count = std::min(frames - done, m_outputBuffers.capacityFrames);
        renderBlock(samples + done * m_format.channelCount, count);
        done += count;
    }
}

void CAPlayThrough::renderBlock(float* samples, std::int64_t frames)
{
    const int channels = m_format.channelCount;
    const auto silence = [&] {
        std::fill_n(samples, frames * channels, 0.0f);
        m_outputTime += frames;
    };
    if (m_realign.exchange(false, std::memory_order_acq_rel))
        m_firstOutputTime = -1;
    AudioRingBuffer::TimeBounds held;
    if (m_firstInputTime.load(std::memory_order_acquire) < 0
        || m_ringBuffer.timeBounds(held) != AudioRingBufferResult::success)
        return silence();
    if (m_firstOutputTime < 0) {
        // The first block since the start: from here on the output plays the input from its newest sample,
        // once the lead behind it has built up.
        m_firstOutputTime = m_outputTime;
        m_inputToOutputOffset = m_outputTime - held.end;
        m_waitingForInput = true;
        settleAgain();
    }
    AudioRingBuffer::SampleTime readStart = m_outputTime - m_inputToOutputOffset;
    if (held.end - readStart - frames > m_leadFrames + largestLeadFragments * m_bufferFrames) {
        // The reader fell far behind (its output stalled, or the input came in a burst), maybe so far that
        // the writer overwrote what it was to play: it goes on from the newest input with its usual lead,
        // rather than keep a long delay or read a window the ring no longer holds.
        skipAhead(held.end - readStart - frames);
        readStart = m_outputTime - m_inputToOutputOffset;
    }
    const std::int64_t available = held.end - readStart;
    if (available < frames + (m_waitingForInput ? m_leadFrames : 0)) {
        // Not enough input for this block (it came late, or stopped): silence that consumes no input, until
        // the lead is back. Nothing is skipped and nothing played twice.
        m_waitingForInput = true;
        m_inputToOutputOffset += frames;
        return silence();
    }
    m_waitingForInput = false;

    for (AudioBuffer& buffer : m_outputBuffers.buffers)
        buffer.byteSize = std::uint32_t(frames * sizeof(float));
    if (m_ringBuffer.fetch(m_outputBuffers.buffers, std::uint32_t(frames), readStart)
        != AudioRingBufferResult::success)
        return silence();
    for (int channel = 0; channel < channels; ++channel) {
        const auto* planar = static_cast<const float*>(m_outputBuffers.buffers[channel].data);
        for (std::int64_t frame = 0; frame < frames; ++frame)
            samples[frame * channels + channel] = planar[frame];
    }
    m_outputTime += frames;
    adjustRate(held.end - (readStart + frames), frames);
}

// The devices' clocks drift apart: the reader's lead behind the newest input is held where it settled by
// playing the output a little faster or slower.
void CAPlayThrough::adjustRate(std::int64_t lead, std::int64_t frames)
{
    const double rate = m_format.sampleRate;
    const double excessLead = double(m_leadFrames + excessLeadFragments * m_bufferFrames);
    if (!m_targetLead) {
        m_settlingLeadSum += double(lead) * double(frames);
        m_settlingFrames += frames;
        if (m_settlingFrames < std::int64_t(rate * leadSettlingSeconds))
            return;
        const double settledLead = m_settlingLeadSum / double(m_settlingFrames);
        if (settledLead > excessLead)
            return skipAhead(lead);
        m_targetLead = settledLead;
        m_averageLead = settledLead;
        m_framesSinceRateChange = 0;
        return;
    }
    m_averageLead +=
        (double(lead) - m_averageLead) * std::min(1.0, double(frames) / rate / leadAveragingSeconds);
    m_framesSinceRateChange += frames;
    if (m_framesSinceRateChange < std::int64_t(rate * rateAdjustmentSeconds))
        return;
    m_framesSinceRateChange = 0;
    if (m_averageLead > *m_targetLead + excessLead - double(m_leadFrames))
        return skipAhead(lead);
    const double errorSeconds = (m_averageLead - *m_targetLead) / rate;
    const double correction = std::abs(errorSeconds) < leadToleranceSeconds
        ? 0.0
        : std::clamp(errorSeconds * rateCorrectionPerSecond, -largestRateCorrection, largestRateCorrection);
    setPlaybackRate(std::uint32_t(std::lround(rate * (1.0 + correction))));
}

// Drops the input the reader is now behind by beyond its goal, and lets the lead settle anew.
void CAPlayThrough::skipAhead(std::int64_t lead)
{
    m_inputToOutputOffset -= std::max<std::int64_t>(lead - m_leadFrames, 0);
    settleAgain();
}

// Plays at the input's rate while the lead settles anew.
void CAPlayThrough::settleAgain()
{
    m_settlingLeadSum = 0;
    m_settlingFrames = 0;
    m_targetLead.reset();
    setPlaybackRate(m_format.sampleRate);
}

void CAPlayThrough::setPlaybackRate(std::uint32_t rate)
{
    if (rate == m_playbackRate)
        return;
    m_playbackRate = rate;
    m_output->setSampleRate(rate);
}

} // namespace tarnvik::platform
