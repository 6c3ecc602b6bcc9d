#include "Platform/Pulse/PlaybackStream.h"

#include "Util/UniqueHandle.h"

#include <pulse/timeval.h>

namespace tarnvik::platform {

PlaybackStream::PlaybackStream(std::shared_ptr<PulseConnection> connection, const QString& sinkName,
    AudioFormat format, Buffering buffering, Rate rate, Writer writer, FailureHandler failed)
    : PulseStream(std::move(connection), QStringLiteral("Tarnvik playback"), format, std::move(failed)),
      m_writer(std::move(writer))
{
    const QString what = QStringLiteral("playing to ")
        + (sinkName.isEmpty() ? QStringLiteral("the default output") : sinkName);
    try {
        const auto lock = this->connection().lock();
        pa_stream_set_write_callback(stream(), &PlaybackStream::spaceAvailable, this);
        const pa_sample_spec sampleFormat = *pa_stream_get_sample_spec(stream());
        const auto unset = uint32_t(-1);
        const pa_buffer_attr attributes {unset,
            uint32_t(pa_usec_to_bytes(buffering.target.count(), &sampleFormat)), unset,
            uint32_t(pa_usec_to_bytes(buffering.request.count(), &sampleFormat)), unset};
        auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
        if (!sinkName.isEmpty())
            flags = pa_stream_flags_t(flags | PA_STREAM_DONT_MOVE);
        if (rate == Rate::variable)
            flags = pa_stream_flags_t(flags | PA_STREAM_VARIABLE_RATE);
        const QByteArray sink = sinkName.toUtf8();
        if (pa_stream_connect_playback(stream(), sinkName.isEmpty() ? nullptr : sink.constData(), &attributes,
                flags, nullptr, nullptr)
            < 0)
            throw this->connection().lastError(SoundServerErrorKind::streamFailed, what);
        waitUntilReady(lock, what);
    } catch (...) {
        close();
        throw;
    }
}

PlaybackStream::~PlaybackStream()
{
    close();
}

void PlaybackStream::setSampleRate(std::uint32_t sampleRate)
{
    const auto lock = connection().lock();
    // Fire and forget: a refused rate keeps the old one, which only means less exact pacing.
    const util::UniqueHandle<pa_operation, pa_operation_unref> operation(
        pa_stream_update_sample_rate(stream(), sampleRate, nullptr, nullptr));
}

std::chrono::microseconds PlaybackStream::played() const
{
    // The time at the server's last report, carried on by the system clock the report was stamped with:
    // the library's own interpolation learns the output's pace over many reports and errs by milliseconds
    // for the first seconds of a stream. A report older than a tenth of a second is asked for again (the
    // answer comes on the connection's thread), so only streams whose time is read ask.
    constexpr pa_usec_t freshUs = 100'000;
    const auto lock = connection().lock();
    const pa_timing_info* timing = pa_stream_get_timing_info(stream());
    if (!timing || pa_timeval_age(&timing->timestamp) > freshUs)
        const util::UniqueHandle<pa_operation, pa_operation_unref> update(
            pa_stream_update_timing_info(stream(), nullptr, nullptr));
    pa_usec_t time = 0;
    if (!timing || pa_stream_get_time(stream(), &time) < 0)
        return std::chrono::microseconds(0);
    if (timing->playing)
        time += pa_timeval_age(&timing->timestamp);
    return std::chrono::microseconds(time);
}

void PlaybackStream::spaceAvailable(pa_stream* stream, size_t bytes, void* userdata)
{
    const PulseConnection::InCallback callback(pa_stream_get_context(stream));
    auto* self = static_cast<PlaybackStream*>(userdata);
    const size_t frameBytes = pa_frame_size(pa_stream_get_sample_spec(stream));
    while (bytes >= frameBytes) {
        void* data = nullptr;
        size_t size = bytes - bytes % frameBytes;
        // A failure here is the stream's end, which the state callback reports.
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data)
            return;
        size -= size % frameBytes;
        if (size == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        self->m_writer(static_cast<float*>(data), std::int64_t(size / frameBytes));
        if (pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= size;
    }
}

} // namespace tarnvik::platform
