/*
 * Records one named source by connecting the shared stream for capture with a chosen fragment size
 * and waiting until the server has set it up. Each readable chunk then goes to the reader on the
 * connection's thread. If set-up fails, the constructor closes the stream before rethrowing,
 * because a destructor never runs for a constructor that throws and the read callback already
 * points at this object.
 */
#include "Platform/Pulse/RecordStream.h"

namespace tarnvik::platform {

RecordStream::RecordStream(std::shared_ptr<PulseConnection> connection, const QString& sourceName,
    AudioFormat format, std::chrono::microseconds fragment, Reader reader, FailureHandler failed)
    : PulseStream(std::move(connection), QStringLiteral("Tarnvik recording"), format, std::move(failed)),
      m_reader(std::move(reader))
{
    const QString what = QStringLiteral("recording from ") + sourceName;
    try {
        const auto lock = this->connection().lock();
        pa_stream_set_read_callback(stream(), &RecordStream::dataArrived, this);
        // The spec set when the stream was made converts the fragment's duration to bytes. For
        // example, 48000 Hz stereo float is 8 bytes a frame, so 10 ms is 480 frames, or 3840
        // bytes.
        const pa_sample_spec sampleFormat = *pa_stream_get_sample_spec(stream());
        // Set to all ones, maxlength, tlength, prebuf and minreq are left to the server; only the
        // fifth field, fragsize, is chosen.
        const auto unset = uint32_t(-1);
        const pa_buffer_attr buffering {
            unset, unset, unset, unset, uint32_t(pa_usec_to_bytes(fragment.count(), &sampleFormat))};
        // START_CORKED leaves the stream paused until start(), and ADJUST_LATENCY makes fragsize
        // the latency asked of the source. The timing flags keep the data latency() reads up to
        // date.
        const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY
            | PA_STREAM_DONT_MOVE | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
        if (pa_stream_connect_record(stream(), sourceName.toUtf8().constData(), &buffering, flags) < 0)
            throw this->connection().lastError(SoundServerErrorKind::streamFailed, what);
        waitUntilReady(lock, what);
    } catch (...) {
        close();
        throw;
    }
}

RecordStream::~RecordStream()
{
    close();
}

std::chrono::microseconds RecordStream::latency() const
{
    const auto lock = connection().lock();
    pa_usec_t latency = 0;
    int negative = 0;
    // Before any timing update the call fails, and a negative latency means no delay is left; both
    // give zero.
    if (pa_stream_get_latency(stream(), &latency, &negative) < 0 || negative)
        return std::chrono::microseconds(0);
    return std::chrono::microseconds(latency);
}

void RecordStream::dataArrived(pa_stream* stream, size_t, void* userdata)
{
    const PulseConnection::InCallback callback(pa_stream_get_context(stream));
    auto* self = static_cast<RecordStream*>(userdata);
    const size_t frameBytes = pa_frame_size(pa_stream_get_sample_spec(stream));
    // Drains everything readable in one callback.
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        // A failure here is the stream's end, which the state callback reports.
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        // 3840 bytes at 8 bytes a frame gives 480 frames.
        self->m_reader(static_cast<const float*>(data), std::int64_t(bytes / frameBytes));
        // The fragment is released only after the reader returns, so the reader must not keep the
        // pointer.
        pa_stream_drop(stream);
    }
}

} // namespace tarnvik::platform
