/*
 * Sets up system audio for one recording against the sound server. setup() activates the loopback
 * device and waits for its monitor source, then records the current default output both in the
 * object and in the user defaults. It goes on to start the guardian, swap the default output,
 * start the play-through and the real-time keeper, and hand the session a mixed input of
 * microphone and monitor. The guardian, the swap, the play-through and the keeper only log their
 * failures; a missing device or microphone, or a refused input, throws after release() has undone
 * what was made. The static helpers fetch the sound server from the integration each time and turn
 * its failures into log lines and empty results.
 */
#include "Tarnvik/Audio/AudioEngine.h"

#include "Platform/Audio/SoundServer.h"
#include "Platform/Audio/SoundServerError.h"
#include "Platform/Integration/Integration.h"
#include "Platform/Pulse/PlayThrough.h"
#include "Platform/Pulse/PlaybackStream.h"
#include "Tarnvik/Audio/AudioDriver.h"
#include "Tarnvik/Audio/AudioEngineError.h"
#include "Tarnvik/Audio/AudioGuardian.h"
#include "Tarnvik/Audio/OwnedModules.h"
#include "Tarnvik/Logging.h"
#include "Util/Units.h"

#include <QSettings>

#include <algorithm>
#include <chrono>
#include <thread>

namespace tarnvik::app {

namespace {

// With deviceWaitLimit, 100 sleeps of 20 ms bound the wait to about 2 s, plus the time of the
// lookups.
constexpr int deviceWaitMilliseconds = 20;
constexpr int deviceWaitLimit = 100;

// Where the output that was the default before the swap is kept while an engine runs.
const QString previousDefaultOutputKey = QStringLiteral("audio-engine.previousDefaultOutput");

// Opened by organisation and application name, the same pair the guardian's crash-time restore and
// the next start read back.
QSettings userDefaults()
{
    return QSettings(QStringLiteral("Tarnvik"), QStringLiteral("com.tarnvik.desktop"));
}

QString rateText(double rate)
{
    // One decimal place, e.g. 48000 becomes "48000.0".
    return QString::number(rate, 'f', 1);
}

// Looks for the capture device (a source of the sound server) up to 101 times, 20 ms apart.
bool waitForCaptureDevice(const QString& uid, const QString& sourceName)
{
    const std::shared_ptr<platform::SoundServer> server = platform::integration().soundServer();
    // The source is checked before each sleep, so a device already there costs no sleep at all.
    for (int sleeps = 0;; ++sleeps) {
        try {
            if (server->findSource(sourceName))
                return true;
        } catch (const platform::SoundServerError& error) {
            logger().error(error);
            return false;
        }
        // Checked after the lookup, so the last try comes after the 100th sleep: 101 lookups in
        // all.
        if (sleeps == deviceWaitLimit)
            return false;
        logger().debug(QStringLiteral("Device %1 not available, sleeping for 20ms").arg(uid));
        std::this_thread::sleep_for(std::chrono::duration<double>(util::asSeconds(deviceWaitMilliseconds)));
    }
}

} // namespace

AudioEngine::AudioEngine(platform::CaptureDevice microphone)
    : m_microphone(std::move(microphone)), m_soundServer(platform::integration().soundServer())
{
}

AudioEngine::~AudioEngine()
{
    release();
}

void AudioEngine::setup(AudioCaptureSession& session)
{
    try {
        // Set before activation so that release(), run on any throw below, also removes the
        // device.
        m_driverActive = true;
        AudioDriver::setActive(DeviceActivation::active);
        // Both the monitor source and the sink itself must be found; either missing throws
        // driverActivationFailed.
        if (!waitForCaptureDevice(AudioDriver::deviceUid, AudioDriver::monitorSourceName)
            || !deviceId(AudioDriver::deviceUid)) {
            logger().error(QStringLiteral("Unable to activate and find driver!"));
            throw AudioEngineError(AudioEngineErrorKind::driverActivationFailed);
        }
        // The loopback device was made at its sample rate (AudioDriver::sampleRate): a sound server sets a
        // device's rate when it makes the device.
        if (const std::optional<QString> previous = getDefaultOutputDevice()) {
            // Kept even when it already is the loopback device, so release() still has something
            // to set back.
            m_previousDefaultOutputDeviceId = previous;
            // A default already on the loopback device (left by a crashed run) is not stored, so
            // the stored key never points at the device itself.
            if (*previous != AudioDriver::deviceUid)
                userDefaults().setValue(previousDefaultOutputKey, *previous);
        }
        // Started before the swap, so the default output is guarded from the moment it changes.
        startGuardian();
        setDefaultOutputDevice(AudioDriver::deviceUid);
        // Runs after the swap and before the keeper, because startLoopbackInRealTime() checks
        // whether a play-through exists.
        startPlaythrough();
        // Throws aggregateDeviceCreationFailed when the microphone cannot be found, which the
        // outer catch turns into a full release.
        const AggregateDevice aggregate = createAggregateDevice();
        startLoopbackInRealTime();
        try {
            session.addMixedAudioInput(aggregate.device, aggregate.subdevices);
        } catch (...) {
            logger().error(QStringLiteral("Unable to add aggregate input device"));
            throw;
        }
        logger().debug(QStringLiteral("added aggregate input to audio session"));
    } catch (...) {
        release();
        throw;
    }
}

void AudioEngine::startGuardian()
{
    // No previous output gives an empty string, and so does a previous output that is the loopback
    // device; either way the guardian only unloads modules.
    const QString previous = m_previousDefaultOutputDeviceId.value_or(QString());
    try {
        m_guardian =
            std::make_unique<AudioGuardian>(previous == AudioDriver::deviceUid ? QString() : previous);
    } catch (const std::exception& error) {
        // The recording goes on; should the program die, the next start sets the sound back.
        logger().error(error);
    }
}

void AudioEngine::startPlaythrough()
{
    const std::optional<QString>& previous = m_previousDefaultOutputDeviceId;
    // There is nothing to play through to when no previous output was found, when the device
    // vanished, or when the previous output is the device itself.
    if (!previous || !deviceId(AudioDriver::deviceUid) || *previous == AudioDriver::deviceUid) {
        logger().error(QStringLiteral("Creating playthrough, no previous output or same as driver! ")
            + previous.value_or(QStringLiteral("nil")));
        return;
    }
    logger().debug(
        QStringLiteral("Starting play through from %1 -> %2").arg(AudioDriver::deviceUid, *previous));
    try {
        // Drops any earlier play-through before opening a new one on the same monitor source.
        m_playthrough.reset();
        m_playthrough = std::make_unique<platform::PlayThrough>(AudioDriver::monitorSourceName, *previous);
        m_playthrough->start();
    } catch (const std::exception& error) {
        // Without the play-through the user would hear nothing: the output goes back to what it was and
        // the recording goes on without the machine's sound.
        logger().error(error);
        m_playthrough.reset();
        // The stored previous output is kept, so release() still sets it again and clears the
        // stored key.
        setDefaultOutputDevice(*previous);
    }
}

AudioEngine::AggregateDevice AudioEngine::createAggregateDevice()
{
    logger().debug(QStringLiteral("Creating aggregate input device with %1 and %2")
                       .arg(m_microphone.description(), AudioDriver::deviceUid));
    std::optional<platform::SourceInfo> microphone;
    try {
        // A server error is only logged here; it then counts as a missing microphone below.
        microphone = m_soundServer->findSource(m_microphone.id);
    } catch (const platform::SoundServerError& error) {
        logger().error(error);
    }
    if (!microphone) {
        logger().error(QStringLiteral("Unable to get driver device id: no input named ") + m_microphone.id);
        throw AudioEngineError(AudioEngineErrorKind::aggregateDeviceCreationFailed);
    }
    logger().debug(QStringLiteral("Device %1 has sample rate: %2")
                       .arg(m_microphone.id, rateText(microphone->sampleRate)));
    // The second source is recorded from the device's monitor, which carries what is played into
    // the device.
    const platform::CaptureDevice loopback {AudioDriver::monitorSourceName, AudioDriver::deviceUid,
        util::DevicePosition::unspecified, platform::CaptureDeviceType::unspecified};
    // Microphone first, loopback second, as AggregateDevice promises.
    return {{aggregateDeviceUid, aggregateDeviceName, util::DevicePosition::unspecified,
                platform::CaptureDeviceType::unspecified},
        {m_microphone, loopback}};
}

// The loopback device was just made, and a device made of nothing renders its first two seconds in one
// block, which would skip the silence before the first sound and put it early. Restarted once a reader
// that asks for short blocks is there (the play-through, or else a stream of silence), it carries the
// sound in real time from the recording's first moment.
void AudioEngine::startLoopbackInRealTime()
{
    try {
        // The play-through, when it runs, is already the short-block reader, so silence is only
        // played in its absence.
        if (!m_playthrough) {
            // Mono at the device's rate with short buffering (20 ms and 10 ms); the callback
            // writes zeros for every frame, one sample per frame.
            m_loopbackKeeper = std::make_unique<platform::PlaybackStream>(
                std::make_shared<platform::PulseConnection>(
                    QStringLiteral("com.tarnvik.desktop.loopback-keeper")),
                AudioDriver::deviceUid, platform::AudioFormat {AudioDriver::sampleRate, 1},
                platform::PlaybackStream::Buffering {
                    std::chrono::milliseconds(20), std::chrono::milliseconds(10)},
                platform::PlaybackStream::Rate::fixed,
                [](float* samples, std::int64_t frames) { std::fill_n(samples, frames, 0.0f); });
            m_loopbackKeeper->start();
        }
        // Restarted only after a reader is in place, so the device's new start is paced by that
        // reader.
        m_soundServer->restartSink(AudioDriver::deviceUid);
    } catch (const std::exception& error) {
        // A failure here only loses the real-time start; the recording goes on.
        logger().error(error);
    }
}

void AudioEngine::release()
{
    if (m_playthrough) {
        try {
            m_playthrough->stop();
        } catch (const std::exception& error) {
            logger().error(error);
        }
        m_playthrough.reset();
    }
    // Both readers of the device are gone before the default output moves back.
    m_loopbackKeeper.reset();
    if (m_previousDefaultOutputDeviceId) {
        setDefaultOutputDevice(*m_previousDefaultOutputDeviceId);
        // Cleared once the swap is undone, so the next start finds nothing to restore.
        userDefaults().remove(previousDefaultOutputKey);
        m_previousDefaultOutputDeviceId.reset();
    }
    if (m_driverActive) {
        // The device is removed only after the output has left it.
        AudioDriver::setActive(DeviceActivation::inactive);
        m_driverActive = false;
    }
    // Released last, so the guardian is told that the swap was undone only once the swap really is
    // undone; a death before this point still gets restored.
    m_guardian.reset();
}

std::optional<QString> AudioEngine::getDefaultOutputDevice()
{
    try {
        const QString name = platform::integration().soundServer()->serverInfo().defaultSinkName;
        // An empty default sink name counts as no default output at all.
        if (!name.isEmpty())
            return name;
        logger().error(QStringLiteral("retrieving system output device: there is none"));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("retrieving system output device: ") + util::describe(error));
    }
    return std::nullopt;
}

void AudioEngine::setDefaultOutputDevice(const QString& sinkName)
{
    try {
        platform::integration().soundServer()->setDefaultSink(sinkName);
        logger().debug(QStringLiteral("Default system output device changed to ") + sinkName);
    } catch (const std::exception& error) {
        logger().error(
            QStringLiteral("setting system output device as system default: ") + util::describe(error));
    }
}

std::optional<uint32_t> AudioEngine::deviceId(const QString& uid)
{
    try {
        const std::shared_ptr<platform::SoundServer> server = platform::integration().soundServer();
        std::optional<uint32_t> index;
        // Sinks are looked up first, so a name held by both a sink and a source gives the sink's
        // index.
        if (const std::optional<platform::SinkInfo> sink = server->findSink(uid))
            index = sink->index;
        else if (const std::optional<platform::SourceInfo> source = server->findSource(uid))
            index = source->index;
        if (index) {
            logger().debug(QStringLiteral("Device (%1) has device id: %2").arg(uid).arg(*index));
            return index;
        }
        logger().error(QStringLiteral("Unable to get driver device id: no device named ") + uid);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Unable to get driver device id: ") + util::describe(error));
    }
    return std::nullopt;
}

std::optional<QString> AudioEngine::pluginId()
{
    try {
        const platform::SoundServerInfo server = platform::integration().soundServer()->serverInfo();
        // Server name and version joined by one space.
        const QString id = server.serverName + u' ' + server.serverVersion;
        logger().debug(QStringLiteral("Driver has plugin id: ") + id);
        return id;
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Unable to get driver plugin id: ") + util::describe(error));
    }
    return std::nullopt;
}

void AudioEngine::restoreAudioLeftByEarlierRun()
{
    QSettings defaults = userDefaults();
    // A missing key reads as an empty string, which restoreAudio() takes as no output to set back
    // while it still unloads the modules.
    restoreAudio(defaults.value(previousDefaultOutputKey).toString());
    // Removed even when the restore failed, because restoreAudio() logs its errors rather than
    // throwing.
    defaults.remove(previousDefaultOutputKey);
}

void AudioEngine::restoreAudio(const QString& previousOutput)
{
    try {
        const std::shared_ptr<platform::SoundServer> server = platform::integration().soundServer();
        // The output is only set back when it still sits on the loopback device, so a default the
        // user has chosen since is left alone; a previous output that has gone away is skipped as
        // well.
        if (!previousOutput.isEmpty() && server->serverInfo().defaultSinkName == AudioDriver::deviceUid
            && server->findSink(previousOutput)) {
            server->setDefaultSink(previousOutput);
            logger().debug(QStringLiteral("Restored the default output left on %1 to %2")
                               .arg(AudioDriver::deviceUid, previousOutput));
        }
        // Runs whether or not the output was set back, and unloads the loopback's null sink along
        // with any other module of the program.
        for (const platform::ModuleInfo& module : ownedModules::list(*server)) {
            server->unloadModule(module.index);
            logger().debug(
                QStringLiteral("Unloaded %1 #%2, left by an earlier run").arg(module.name).arg(module.index));
        }
    } catch (const std::exception& error) {
        logger().error(error);
    }
}

} // namespace tarnvik::app
