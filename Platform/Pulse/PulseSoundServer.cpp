/*
 * Answers questions and runs commands on the sound server through a shared PulseConnection. Each
 * method takes the connection's lock and blocks the calling thread until the server replies or
 * PulseConnection throws. Lookups turn libpulse's info structs into SinkInfo, SourceInfo and
 * ModuleInfo records on the event thread through requestList(), and commands go through request()
 * or requestIndex(). serverInfo() is the one method with its own callback, because the server-info
 * reply carries neither a list end nor a success flag.
 */
#include "Platform/Pulse/PulseSoundServer.h"

#include <pulse/introspect.h>

namespace tarnvik::platform {

namespace {

// Null strings from libpulse become empty strings, so a missing name or description never reaches
// QString::fromUtf8 as null.
QString text(const char* value)
{
    return QString::fromUtf8(value ? value : "");
}

// PA_INVALID_INDEX marks an object with no owner module; it becomes nullopt rather than a number.
std::optional<uint32_t> ownerModule(uint32_t index)
{
    if (index == PA_INVALID_INDEX)
        return std::nullopt;
    return index;
}

// PulseAudio knows the form factor and bus of many devices; anything it cannot say stays unspecified.
CaptureDeviceType deviceType(const pa_proplist* properties)
{
    // The form factor is tested before the bus, so an internal device on a USB bus counts as
    // builtIn.
    const QString formFactor = text(pa_proplist_gets(properties, PA_PROP_DEVICE_FORM_FACTOR));
    const QString bus = text(pa_proplist_gets(properties, PA_PROP_DEVICE_BUS));
    if (formFactor == QLatin1String("internal"))
        return CaptureDeviceType::builtIn;
    if (bus == QLatin1String("usb") || bus == QLatin1String("bluetooth") || bus == QLatin1String("firewire"))
        return CaptureDeviceType::external;
    return CaptureDeviceType::unspecified;
}

// Of the sample spec, only rate and channel count are kept.
SinkInfo sinkInfo(const pa_sink_info& info)
{
    return {info.index, text(info.name), text(info.description), text(info.monitor_source_name),
        info.sample_spec.rate, info.sample_spec.channels, ownerModule(info.owner_module)};
}

SourceInfo sourceInfo(const pa_source_info& info)
{
    // A source counts as unplugged only when it has an active port that reports NO; a source
    // without ports, or whose port's availability is unknown, stays plugged in.
    const bool unplugged = info.active_port && info.active_port->available == PA_PORT_AVAILABLE_NO;
    // monitor_of_sink holds a valid index only for monitor sources, so comparing it with
    // PA_INVALID_INDEX yields the monitor flag.
    return {info.index, text(info.name), text(info.description), info.monitor_of_sink != PA_INVALID_INDEX,
        !unplugged, deviceType(info.proplist), info.sample_spec.rate, info.sample_spec.channels,
        ownerModule(info.owner_module)};
}

ModuleInfo moduleInfo(const pa_module_info& info)
{
    return {info.index, text(info.name), text(info.argument)};
}

// Takes the first record of a lookup's answer, if any; an empty answer becomes nullopt.
template <typename T>
std::optional<T> first(const QList<T>& list)
{
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

} // namespace

// Neither takes the lock nor contacts the server; each method locks for its own call.
PulseSoundServer::PulseSoundServer(std::shared_ptr<PulseConnection> connection)
    : m_connection(std::move(connection))
{
}

SoundServerInfo PulseSoundServer::serverInfo()
{
    // The answer lives on this stack frame; wait() cancels the operation when it throws, so the
    // callback never writes here after return.
    struct Answer {
        const PulseConnection* connection;
        SoundServerInfo info;
    } answer {m_connection.get(), {}};
    const auto answered = [](pa_context* context, const pa_server_info* info, void* userdata) {
        const PulseConnection::InCallback callback(context);
        auto* answer = static_cast<Answer*>(userdata);
        // A null info leaves answer.info default-constructed, so a reply without data returns
        // empty fields instead of throwing.
        if (info) {
            answer->info = {text(info->server_name), text(info->server_version),
                text(info->default_sink_name), text(info->default_source_name)};
        }
        // Without this signal the caller would sleep until the deadline and throw notResponding.
        answer->connection->signalWaiters();
    };
    const auto lock = m_connection->lock();
    m_connection->wait(lock, pa_context_get_server_info(m_connection->context(), +answered, &answer),
        QStringLiteral("asking the sound server for its defaults"));
    return answer.info;
}

std::optional<SinkInfo> PulseSoundServer::findSink(const QString& name)
{
    // The UTF-8 bytes are kept in a local because the start lambda hands libpulse a pointer into
    // them.
    const QByteArray sinkName = name.toUtf8();
    const auto lock = m_connection->lock();
    // A name the server does not know ends the list with an error and no record, which first()
    // turns into nullopt.
    return first(m_connection->requestList<pa_sink_info>(
        lock,
        [&](auto answered, void* answer) {
            return pa_context_get_sink_info_by_name(
                m_connection->context(), sinkName.constData(), answered, answer);
        },
        &sinkInfo, QStringLiteral("looking up the output ") + name));
}

std::optional<SourceInfo> PulseSoundServer::findSource(const QString& name)
{
    const QByteArray sourceName = name.toUtf8();
    const auto lock = m_connection->lock();
    return first(m_connection->requestList<pa_source_info>(
        lock,
        [&](auto answered, void* answer) {
            return pa_context_get_source_info_by_name(
                m_connection->context(), sourceName.constData(), answered, answer);
        },
        &sourceInfo, QStringLiteral("looking up the input ") + name));
}

std::optional<SourceInfo> PulseSoundServer::findSource(uint32_t index)
{
    const auto lock = m_connection->lock();
    return first(m_connection->requestList<pa_source_info>(
        lock,
        [&](auto answered, void* answer) {
            return pa_context_get_source_info_by_index(m_connection->context(), index, answered, answer);
        },
        &sourceInfo, QStringLiteral("looking up the input #%1").arg(index)));
}

QList<SourceInfo> PulseSoundServer::sources()
{
    const auto lock = m_connection->lock();
    // Every source is returned, monitors and unplugged ones included; callers filter.
    return m_connection->requestList<pa_source_info>(
        lock,
        [&](auto answered, void* answer) {
            return pa_context_get_source_info_list(m_connection->context(), answered, answer);
        },
        &sourceInfo, QStringLiteral("listing the sound server's inputs"));
}

QList<ModuleInfo> PulseSoundServer::modules()
{
    const auto lock = m_connection->lock();
    return m_connection->requestList<pa_module_info>(
        lock,
        [&](auto answered, void* answer) {
            return pa_context_get_module_info_list(m_connection->context(), answered, answer);
        },
        &moduleInfo, QStringLiteral("listing the sound server's modules"));
}

void PulseSoundServer::setDefaultSink(const QString& name)
{
    const QByteArray sinkName = name.toUtf8();
    const auto lock = m_connection->lock();
    m_connection->request(
        lock,
        [&](auto answered, void* answer) {
            return pa_context_set_default_sink(
                m_connection->context(), sinkName.constData(), answered, answer);
        },
        QStringLiteral("making %1 the default output").arg(name));
}

void PulseSoundServer::restartSink(const QString& name)
{
    const QByteArray sinkName = name.toUtf8();
    const auto lock = m_connection->lock();
    // Runs the request with suspended = 1 and then 0 under the one lock, suspending and then
    // resuming the sink; a failed suspend throws and skips the resume.
    for (const int suspended : {1, 0}) {
        m_connection->request(
            lock,
            [&](auto answered, void* answer) {
                return pa_context_suspend_sink_by_name(
                    m_connection->context(), sinkName.constData(), suspended, answered, answer);
            },
            QStringLiteral("restarting the output ") + name);
    }
}

uint32_t PulseSoundServer::loadModule(const QString& name, const QString& argument)
{
    const QByteArray moduleName = name.toUtf8();
    const QByteArray moduleArgument = argument.toUtf8();
    const auto lock = m_connection->lock();
    // A load the server refuses answers PA_INVALID_INDEX, which requestIndex() turns into an
    // operationFailed error carrying the server's reason.
    return m_connection->requestIndex(
        lock,
        [&](auto answered, void* answer) {
            return pa_context_load_module(m_connection->context(), moduleName.constData(),
                moduleArgument.constData(), answered, answer);
        },
        QStringLiteral("loading ") + name);
}

void PulseSoundServer::unloadModule(uint32_t index)
{
    const auto lock = m_connection->lock();
    m_connection->request(
        lock,
        [&](auto answered, void* answer) {
            return pa_context_unload_module(m_connection->context(), index, answered, answer);
        },
        QStringLiteral("unloading module #%1").arg(index));
}

} // namespace tarnvik::platform
