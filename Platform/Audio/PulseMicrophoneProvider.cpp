/*
 * Keeps a list of the sound server's microphones in step with its events. attach subscribes first,
 * then lists sources and the default source, and swaps them into the object only when every call
 * succeeded. Events are queued onto the object's thread, where sourceChanged and serverChanged
 * update m_listed and m_defaultSourceName and emit signals. A failed call or a lost connection
 * detaches, reports every listed microphone gone, and reconnect retries on a doubling timer.
 */
#include "Platform/Audio/PulseMicrophoneProvider.h"

#include <QTimer>

namespace tarnvik::platform {

namespace {

using namespace std::chrono_literals;

// A server that restarts is back within moments; one that stays away is asked again less and less often.
constexpr auto firstReconnectDelay = 200ms;
// After each failed attempt, reconnect doubles the wait, so the waits go 200, 400, 800, 1600 and
// 3200 ms, then 5000 ms from then on.
constexpr auto longestReconnectDelay = 5s;

} // namespace

PulseMicrophoneProvider::PulseMicrophoneProvider(std::shared_ptr<PulseConnection> connection, QObject* parent)
    : CaptureDeviceProvider(parent), m_reconnectDelay(firstReconnectDelay)
{
    attach(std::move(connection));
}

PulseMicrophoneProvider::~PulseMicrophoneProvider()
{
    detach();
}

void PulseMicrophoneProvider::attach(std::shared_ptr<PulseConnection> connection)
{
    auto server = std::make_unique<PulseSoundServer>(std::move(connection));
    // Events are handed to this object's thread; listening starts before the first listing, so nothing
    // falls between the two (a source seen twice is reported once).
    const int listener = server->connection()->addEventListener(
        [this](pa_subscription_event_type_t event, uint32_t index) {
            // The event word holds both the kind of object and whether it was added, changed or
            // removed; the masks split the two.
            const auto facility = pa_subscription_event_type_t(event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK);
            const auto type = pa_subscription_event_type_t(event & PA_SUBSCRIPTION_EVENT_TYPE_MASK);
            // The listener may run on any thread the connection calls it from; queuing keeps every
            // use of m_listed on the provider's thread, and other facilities are ignored.
            if (facility == PA_SUBSCRIPTION_EVENT_SOURCE)
                QMetaObject::invokeMethod(
                    this, [this, type, index] { sourceChanged(type, index); }, Qt::QueuedConnection);
            else if (facility == PA_SUBSCRIPTION_EVENT_SERVER)
                QMetaObject::invokeMethod(
                    this, [this] { serverChanged(); }, Qt::QueuedConnection);
        },
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { connectionLost(); }, Qt::QueuedConnection);
        });
    std::map<uint32_t, CaptureDevice> listed;
    QString defaultSourceName;
    // The listing goes into locals so that a failure leaves the object's state untouched; on a
    // throw, the listener just added is removed, so no event arrives for a server that is never
    // kept.
    try {
        for (const SourceInfo& source : server->sources()) {
            if (isMicrophone(source))
                listed.emplace(source.index, captureDevice(source));
        }
        defaultSourceName = server->serverInfo().defaultSourceName;
    } catch (...) {
        server->connection()->removeEventListener(listener);
        throw;
    }
    m_server = std::move(server);
    m_listener = listener;
    m_listed = std::move(listed);
    m_defaultSourceName = defaultSourceName;
}

void PulseMicrophoneProvider::detach()
{
    if (m_server)
        m_server->connection()->removeEventListener(m_listener);
    m_server.reset();
}

PulseSoundServer& PulseMicrophoneProvider::server() const
{
    // Throws the same error a broken connection gives, so calls made between a loss and a
    // reconnect fail in the usual way.
    if (!m_server)
        throw SoundServerError(SoundServerErrorKind::connectionFailed,
            QStringLiteral("listing microphones: the sound server went away"));
    return *m_server;
}

QList<CaptureDevice> PulseMicrophoneProvider::devices() const
{
    QList<CaptureDevice> microphones;
    // Asks the server afresh instead of reading m_listed, so the result includes sources whose
    // events are still queued.
    for (const SourceInfo& source : server().sources()) {
        if (isMicrophone(source))
            microphones.append(captureDevice(source));
    }
    return microphones;
}

std::optional<CaptureDevice> PulseMicrophoneProvider::defaultDevice() const
{
    const QString name = server().serverInfo().defaultSourceName;
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<SourceInfo> source = server().findSource(name);
    // A default that is a monitor or an unplugged port is not offered, even though the server
    // names it.
    if (!source || !isMicrophone(*source))
        return std::nullopt;
    return captureDevice(*source);
}

bool PulseMicrophoneProvider::isMicrophone(const SourceInfo& source)
{
    return !source.isMonitor && source.isPluggedIn;
}

CaptureDevice PulseMicrophoneProvider::captureDevice(const SourceInfo& source)
{
    // A microphone has no position.
    return {source.name, source.description, util::DevicePosition::unspecified, source.type};
}

void PulseMicrophoneProvider::sourceChanged(pa_subscription_event_type_t type, uint32_t index)
{
    // Looked up before the event is handled: a removed source can no longer be asked for its name,
    // so only the listed copy can be reported.
    const auto listed = m_listed.find(index);
    if (type == PA_SUBSCRIPTION_EVENT_REMOVE) {
        if (listed != m_listed.end()) {
            const CaptureDevice device = listed->second;
            m_listed.erase(listed);
            emit deviceDisconnected(device);
        }
        return;
    }
    std::optional<SourceInfo> source;
    try {
        source = server().findSource(index);
    } catch (const SoundServerError&) {
        connectionLost();
        return;
    }
    const bool isListed = listed != m_listed.end();
    // A new source, or a port that says a microphone was plugged in or pulled out.
    if (source && isMicrophone(*source)) {
        // An entry already listed is refreshed with its current details, but only a source not
        // listed before emits deviceConnected, so one seen by both attach's listing and an event
        // is reported once.
        m_listed.insert_or_assign(index, captureDevice(*source));
        if (!isListed)
            emit deviceConnected(captureDevice(*source));
    } else if (isListed) {
        const CaptureDevice device = listed->second;
        m_listed.erase(listed);
        emit deviceDisconnected(device);
    }
}

void PulseMicrophoneProvider::serverChanged()
{
    QString name;
    try {
        name = server().serverInfo().defaultSourceName;
    } catch (const SoundServerError&) {
        connectionLost();
        return;
    }
    // std::exchange stores the new name and returns the old one, so the signal fires only when the
    // default differs.
    if (name != std::exchange(m_defaultSourceName, name))
        emit defaultDeviceChanged();
}

void PulseMicrophoneProvider::connectionLost()
{
    // A failed call and the connection's own loss notice can both arrive; only the first one
    // detaches and schedules reconnect.
    if (!m_server)
        return;
    detach();
    // Without the server no microphone can be recorded: each one listed is reported gone, and the
    // owner's next listing fails with the reason, which it logs.
    for (const auto& [index, device] : std::exchange(m_listed, {}))
        emit deviceDisconnected(device);
    m_reconnectDelay = firstReconnectDelay;
    QTimer::singleShot(m_reconnectDelay, this, &PulseMicrophoneProvider::reconnect);
}

void PulseMicrophoneProvider::reconnect()
{
    try {
        attach(PulseConnection::shared());
    } catch (const SoundServerError&) {
        m_reconnectDelay = std::min<std::chrono::milliseconds>(2 * m_reconnectDelay, longestReconnectDelay);
        QTimer::singleShot(m_reconnectDelay, this, &PulseMicrophoneProvider::reconnect);
        return;
    }
    // The loss emptied m_listed and attach refilled it, so every microphone found now is reported
    // connected; the default is reported as changed since it may differ.
    for (const auto& [index, device] : m_listed)
        emit deviceConnected(device);
    emit defaultDeviceChanged();
}

} // namespace tarnvik::platform
