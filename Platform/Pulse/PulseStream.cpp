/*
 * Wraps one libpulse stream for the record and playback subclasses. The constructor makes an
 * unconnected stream in 32-bit float samples with the default channel map and installs the state
 * callback. A subclass then connects the stream and calls waitUntilReady. start and stop cork or
 * uncork it and wait for the server's answer. close removes every callback before disconnecting,
 * so none can reach the object once it returns.
 */
#include "Platform/Pulse/PulseStream.h"

namespace tarnvik::platform {

PulseStream::PulseStream(std::shared_ptr<PulseConnection> connection, const QString& name, AudioFormat format,
    FailureHandler failed)
    : m_connection(std::move(connection)), m_failed(std::move(failed))
{
    const pa_sample_spec sampleFormat {PA_SAMPLE_FLOAT32NE, format.sampleRate, format.channelCount};
    pa_channel_map channels;
    // Builds the default map for any channel count, extending it when the count has no standard
    // layout.
    pa_channel_map_init_extend(&channels, format.channelCount, PA_CHANNEL_MAP_DEFAULT);
    // The stream is made under the connection's lock, as that thread drives the same context.
    const auto lock = m_connection->lock();
    m_stream = pa_stream_new(m_connection->context(), name.toUtf8().constData(), &sampleFormat, &channels);
    if (!m_stream)
        throw m_connection->lastError(
            SoundServerErrorKind::streamFailed, QStringLiteral("making the stream ") + name);
    pa_stream_set_state_callback(m_stream, &PulseStream::stateChanged, this);
}

PulseStream::~PulseStream()
{
    close();
}

void PulseStream::close()
{
    const auto lock = m_connection->lock();
    if (!m_stream)
        return;
    // Cleared before the disconnect, so that neither stateChanged nor a subclass's callback runs
    // on an object being torn down.
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    // Only a stream that was connected is disconnected; the unref then releases this object's
    // reference either way.
    if (pa_stream_get_state(m_stream) != PA_STREAM_UNCONNECTED)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    // Null makes the second call return at once, as happens when a subclass's destructor closes
    // and then this base destructor closes again.
    m_stream = nullptr;
}

void PulseStream::waitUntilReady(const PulseConnection::Lock& lock, const QString& what)
{
    // One deadline for the whole wait, so repeated wake-ups do not lengthen it.
    const PulseConnection::Deadline ready = PulseConnection::deadline();
    while (!m_wasReady) {
        // CREATING and READY count as good, so this throws only once the stream has failed or
        // terminated. Because m_wasReady stays true once set, a stream that ended after becoming
        // ready leaves the loop instead.
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)))
            throw m_connection->lastError(SoundServerErrorKind::streamFailed, what);
        m_connection->waitForSignal(lock, what, ready);
    }
}

void PulseStream::start()
{
    setFlow(Flow::running, QStringLiteral("starting a stream"));
}

void PulseStream::stop()
{
    setFlow(Flow::paused, QStringLiteral("stopping a stream"));
}

bool PulseStream::isRunning() const
{
    const auto lock = m_connection->lock();
    return pa_stream_get_state(m_stream) == PA_STREAM_READY && !pa_stream_is_corked(m_stream);
}

void PulseStream::setFlow(Flow flow, const QString& what)
{
    struct Answer {
        const PulseConnection* connection;
        int success = 0;
    } answer {m_connection.get()};
    // The unary plus below turns this capture-less lambda into the plain function pointer the C
    // callback needs; the answer reaches it through userdata.
    const auto answered = [](pa_stream* stream, int success, void* userdata) {
        const PulseConnection::InCallback callback(pa_stream_get_context(stream));
        auto* answer = static_cast<Answer*>(userdata);
        answer->success = success;
        answer->connection->signalWaiters();
    };
    const auto lock = m_connection->lock();
    m_connection->wait(
        lock, pa_stream_cork(m_stream, flow == Flow::paused ? 1 : 0, +answered, &answer), what);
    if (!answer.success)
        throw m_connection->lastError(SoundServerErrorKind::streamFailed, what);
}

void PulseStream::stateChanged(pa_stream* stream, void* userdata)
{
    const PulseConnection::InCallback callback(pa_stream_get_context(stream));
    auto* self = static_cast<PulseStream*>(userdata);
    // Wakes waitUntilReady and other waiters so they look at the new state.
    self->m_connection->signalWaiters();
    if (pa_stream_get_state(stream) == PA_STREAM_READY) {
        self->m_wasReady = true;
        self->m_connected = true;
        return;
    }
    // Our own disconnect comes without this callback (close() removes it first): any end seen here is the
    // server's, after its device went or the connection broke.
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) && self->m_connected) {
        // Cleared before the handler runs, so a stream that ends reports it only once.
        self->m_connected = false;
        if (self->m_failed)
            self->m_failed();
    }
}

} // namespace tarnvik::platform
