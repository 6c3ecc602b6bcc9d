#include "Platform/Pulse/MicrophoneInput.h"

#include "Platform/Audio/SoundServerError.h"
#include "Platform/Media/CaptureLogging.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Pulse/PulseConnection.h"
#include "Platform/Pulse/PulseSoundServer.h"
#include "Platform/Pulse/RecordStream.h"

#include <cmath>

namespace tarnvik::platform {

MicrophoneInput::MicrophoneInput(CaptureDevice device) : m_device(std::move(device))
{
}

MicrophoneInput::~MicrophoneInput()
{
    stop();
}

QString MicrophoneInput::description() const
{
    return QStringLiteral("<MicrophoneInput %1>").arg(m_device.description());
}

void MicrophoneInput::start(std::shared_ptr<SampleSink> sink)
{
    if (m_stream)
        throw MediaError(
            MediaErrorKind::invalidState, description() + QStringLiteral(" is recording already"));
    m_sink = std::move(sink);
    m_clock.emplace(sampleRate);
    const std::optional<SourceInfo> source =
        PulseSoundServer(PulseConnection::shared()).findSource(m_device.id);
    if (!source)
        throw SoundServerError(SoundServerErrorKind::operationFailed,
            QStringLiteral("recording from %1: the sound server has no such source").arg(m_device.id));
    m_isMonitor = source->isMonitor;
    m_connection = std::make_shared<PulseConnection>(QStringLiteral("microphone"));
    m_stream = std::make_unique<RecordStream>(
        m_connection, m_device.id, AudioFormat {sampleRate, 1}, std::chrono::milliseconds(10),
        [this](const float* samples, std::int64_t frameCount) { read(samples, frameCount); },
        [this] { streamDidFail(); });
    m_stream->start();
}

void MicrophoneInput::stop()
{
    // The reader, which may be running now, uses m_stream: the stream is closed, which waits for the
    // reader and ends it for good, before the pointer lets go of it.
    if (m_stream)
        m_stream->close();
    m_stream.reset();
    m_connection.reset();
    m_sink.reset();
}

void MicrophoneInput::streamDidFail()
{
    const QString reason = QStringLiteral("the sound server ended the recording (its source went away)");
    captureLogger().error(QStringLiteral("%1 stopped: %2").arg(description(), reason));
    m_sink->inputDidFail(*this, reason);
}

void MicrophoneInput::read(const float* samples, std::int64_t frameCount)
{
    // A monitor's latency is that of its sink's playback buffer, not the age of what it delivers: what
    // a monitor hands over was played just now.
    const std::int64_t ageUs =
        m_isMonitor ? frameCount * 1'000'000 / sampleRate : m_stream->latency().count();
    const std::int64_t ptsUs = m_clock->place(frameCount, MediaClock::nowUs() - ageUs);
    auto block = std::make_shared<AudioBlock>();
    block->sampleRate = sampleRate;
    block->channelCount = 1;
    if (samples)
        block->samples.assign(samples, samples + frameCount);
    else
        block->samples.assign(
            std::size_t(frameCount), 0.0f); // a stretch the server lost: silence keeps the time
    m_sink->receive(SampleBuffer::audio(std::move(block), ptsUs));
}

} // namespace tarnvik::platform
