#include "Platform/Audio/PulseMicrophoneProvider.h"

namespace tarnvik::platform {

PulseMicrophoneProvider::PulseMicrophoneProvider(std::shared_ptr<PulseConnection> connection, QObject* parent)
    : CaptureDeviceProvider(parent), m_server(std::move(connection))
{
    // Events are handed to this object's thread; listening starts before the first listing, so nothing
    // falls between the two (a source seen twice is reported once).
    m_listener =
        m_server.connection()->addEventListener([this](pa_subscription_event_type_t event, uint32_t index) {
            const auto facility = pa_subscription_event_type_t(event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK);
            const auto type = pa_subscription_event_type_t(event & PA_SUBSCRIPTION_EVENT_TYPE_MASK);
            if (facility == PA_SUBSCRIPTION_EVENT_SOURCE)
                QMetaObject::invokeMethod(
                    this, [this, type, index] { sourceChanged(type, index); }, Qt::QueuedConnection);
            else if (facility == PA_SUBSCRIPTION_EVENT_SERVER)
                QMetaObject::invokeMethod(
                    this, [this] { serverChanged(); }, Qt::QueuedConnection);
        });
    try {
        for (const SourceInfo& source : m_server.sources()) {
            if (isMicrophone(source))
                m_listed.emplace(source.index, captureDevice(source));
        }
        m_defaultSourceName = m_server.serverInfo().defaultSourceName;
    } catch (...) {
        m_server.connection()->removeEventListener(m_listener);
        throw;
    }
}

PulseMicrophoneProvider::~PulseMicrophoneProvider()
{
    m_server.connection()->removeEventListener(m_listener);
}

QList<CaptureDevice> PulseMicrophoneProvider::devices() const
{
    QList<CaptureDevice> microphones;
    for (const SourceInfo& source : m_server.sources()) {
        if (isMicrophone(source))
            microphones.append(captureDevice(source));
    }
    return microphones;
}

std::optional<CaptureDevice> PulseMicrophoneProvider::defaultDevice() const
{
    const QString name = m_server.serverInfo().defaultSourceName;
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<SourceInfo> source = m_server.findSource(name);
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
        source = m_server.findSource(index);
    } catch (const SoundServerError&) {
        connectionLost();
        return;
    }
    const bool isListed = listed != m_listed.end();
    // A new source, or a port that says a microphone was plugged in or pulled out.
    if (source && isMicrophone(*source)) {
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
        name = m_server.serverInfo().defaultSourceName;
    } catch (const SoundServerError&) {
        connectionLost();
        return;
    }
    if (name != std::exchange(m_defaultSourceName, name))
        emit defaultDeviceChanged();
}

void PulseMicrophoneProvider::connectionLost()
{
    // Without the server no microphone can be recorded: each one listed is reported gone, and the
    // owner's next listing fails with the server's reason, which it logs.
    for (const auto& [index, device] : std::exchange(m_listed, {}))
        emit deviceDisconnected(device);
}

} // namespace tarnvik::platform
