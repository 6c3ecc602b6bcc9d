/*
 * Keeps a sound server in memory for tests. All state sits in one Guarded State, and each public
 * method takes its lock once for the whole operation, so the checks and changes within a call see
 * one consistent view. Every sink is added together with a monitor source. One counter hands out
 * the indexes of sinks, sources and modules alike. A module owns the devices it created, and they
 * go when it is unloaded. Each failure is thrown as an operationFailed SoundServerError whose text
 * names the action and then the reason.
 */
#include "tests/support/Audio/FakeSoundServer.h"

#include "Platform/Audio/SoundServerError.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarnvik::testing {

using platform::SoundServerError;
using platform::SoundServerErrorKind;

namespace {

// The reasons appended to refusals: refusedModule for any module load that fails, noSuchEntity for
// a name or index that is not there.
const QString refusedModule = QStringLiteral("Module initialization failed");
const QString noSuchEntity = QStringLiteral("No such entity");

// The value of `key=value` in a module's argument text, or empty.
QString argumentValue(const QString& argument, const QString& key)
{
    // The key must start the text or follow whitespace, and the value stops at whitespace or a
    // quote. For example, in 'sink_name=Out sample_rate=8000' the key rate finds nothing, while
    // sink_name gives 'Out'.
    const QRegularExpression pattern(QStringLiteral("(?:^|\\s)%1=([^\\s']+)").arg(key));
    return pattern.match(argument).captured(1);
}

SoundServerError refusal(const QString& what, const QString& reason)
{
    return SoundServerError(SoundServerErrorKind::operationFailed, what + QStringLiteral(": ") + reason);
}

// Linear search on the name field; returns a copy of the first match or nullopt.
template <typename Info>
std::optional<Info> named(const QList<Info>& list, const QString& name)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Info& each) { return each.name == name; });
    if (found == list.end())
        return std::nullopt;
    return *found;
}

} // namespace

FakeSoundServer::FakeSoundServer()
{
    // The built-in devices draw indexes 1 to 3 (FakeSpeakers 1, its monitor 2, FakeMicrophone 3).
    // Their ownerModule is nullopt, so no module unload removes them.
    Locked state = m_state.lock();
    addSink(state, QStringLiteral("FakeSpeakers"), 48000, 2, std::nullopt);
    state->sources.append(
        {state->nextIndex++, QStringLiteral("FakeMicrophone"), QStringLiteral("FakeMicrophone"), false, true,
            platform::CaptureDeviceType::unspecified, 48000, 1, std::nullopt});
    state->defaultSink = QStringLiteral("FakeSpeakers");
    state->defaultSource = QStringLiteral("FakeMicrophone");
}

platform::SoundServerInfo FakeSoundServer::serverInfo()
{
    Locked state = m_state.lock();
    return {
        QStringLiteral("fake sound server"), QStringLiteral("1.0"), state->defaultSink, state->defaultSource};
}

std::optional<platform::SinkInfo> FakeSoundServer::findSink(const QString& name)
{
    return named(m_state.lock()->sinks, name);
}

std::optional<platform::SourceInfo> FakeSoundServer::findSource(const QString& name)
{
    return named(m_state.lock()->sources, name);
}

QList<platform::SourceInfo> FakeSoundServer::sources()
{
    return m_state.lock()->sources;
}

QList<platform::ModuleInfo> FakeSoundServer::modules()
{
    return m_state.lock()->modules;
}

void FakeSoundServer::setDefaultSink(const QString& name)
{
    Locked state = m_state.lock();
    if (!named(state->sinks, name))
        throw refusal(QStringLiteral("making %1 the default output").arg(name), noSuchEntity);
    state->defaultSink = name;
}

void FakeSoundServer::restartSink(const QString& name)
{
    Locked state = m_state.lock();
    // Restarting changes nothing here; only the existence check can fail.
    if (!named(state->sinks, name))
        throw refusal(QStringLiteral("restarting the output ") + name, noSuchEntity);
}

uint32_t FakeSoundServer::loadModule(const QString& name, const QString& argument)
{
    const QString what = QStringLiteral("loading ") + name;
    Locked state = m_state.lock();
    if (name == QLatin1String("module-null-sink")) {
        const QString sinkName = argumentValue(argument, QStringLiteral("sink_name"));
        // An empty or missing sink_name and a name that a sink already uses are refused the same
        // way.
        if (sinkName.isEmpty() || named(state->sinks, sinkName))
            throw refusal(what, refusedModule);
        // toUInt gives 0 for a missing or non-numeric value, which selects the defaults of 44100
        // Hz and 2 channels below.
        const uint32_t rate = argumentValue(argument, QStringLiteral("rate")).toUInt();
        const uint32_t channels = argumentValue(argument, QStringLiteral("channels")).toUInt();
        // The module takes its index before addSink draws two more. So the first null sink after
        // construction gets module 4, sink 5 and monitor 6, and both devices record 4 as their
        // owner.
        const uint32_t index = state->nextIndex++;
        addSink(state, sinkName, rate ? rate : 44100, uint8_t(channels ? channels : 2), index);
        state->modules.append({index, name, argument});
        return index;
    }
    if (name == QLatin1String("module-loopback")) {
        // Both named devices must exist at load time. A loopback creates no devices, so unloading
        // it removes only its module entry.
        if (!named(state->sources, argumentValue(argument, QStringLiteral("source")))
            || !named(state->sinks, argumentValue(argument, QStringLiteral("sink"))))
            throw refusal(what, refusedModule);
        const uint32_t index = state->nextIndex++;
        state->modules.append({index, name, argument});
        return index;
    }
    throw refusal(what, refusedModule);
}

void FakeSoundServer::unloadModule(uint32_t index)
{
    Locked state = m_state.lock();
    // Only an index that a loaded module carries can be unloaded; the built-in devices' indexes
    // are refused.
    const bool loaded = std::any_of(state->modules.begin(), state->modules.end(),
        [&](const platform::ModuleInfo& module) { return module.index == index; });
    if (!loaded)
        throw refusal(QStringLiteral("unloading module #%1").arg(index), noSuchEntity);
    removeModule(state, index);
}

void FakeSoundServer::addSink(
    Locked& state, const QString& name, uint32_t rate, uint8_t channels, std::optional<uint32_t> ownerModule)
{
    const QString monitor = name + QStringLiteral(".monitor");
    state->sinks.append({state->nextIndex++, name, name, monitor, rate, channels, ownerModule});
    state->sources.append({state->nextIndex++, monitor, QStringLiteral("Monitor of ") + name, true, true,
        platform::CaptureDeviceType::unspecified, rate, channels, ownerModule});
}

// Its devices go with it; a default output that went is replaced by the first one left, as servers do.
void FakeSoundServer::removeModule(Locked& state, uint32_t index)
{
    state->modules.removeIf([&](const platform::ModuleInfo& module) { return module.index == index; });
    state->sinks.removeIf([&](const platform::SinkInfo& sink) { return sink.ownerModule == index; });
    state->sources.removeIf([&](const platform::SourceInfo& source) { return source.ownerModule == index; });
    // Once the devices are gone, a default sink that no longer exists falls back to the first sink
    // left, or to empty when none remain. Only the default output is reassigned here.
    if (!named(state->sinks, state->defaultSink))
        state->defaultSink = state->sinks.isEmpty() ? QString() : state->sinks.first().name;
}

} // namespace tarnvik::testing
