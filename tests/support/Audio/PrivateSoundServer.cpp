/*
 * Runs a PulseAudio daemon of the test's own out of a temporary folder, with its runtime, state
 * and socket all inside that folder, and points this process's PULSE_SERVER at that socket while
 * the object lives. The constructor starts the daemon, then sets PULSE_SERVER, and only then makes
 * the clients (a tone into MicrophoneFeed, a silent stream into the speakers and a listener on the
 * microphone). Every pactl run carries the socket in its own environment, so it reaches this
 * daemon whatever PULSE_SERVER says at the time. stopServer and startServer replace the daemon
 * with one loaded the same way, and the destructor undoes the constructor in reverse.
 */
#include "tests/support/Audio/PrivateSoundServer.h"

#include "tests/support/EndProcess.h"

#include <QDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>

namespace tarnvik::testing {

// m_socket is built from m_folder, so m_folder must stay declared before it. m_previousServer is
// null when PULSE_SERVER was unset, which the destructor relies on.
PrivateSoundServer::PrivateSoundServer()
    : m_folder(QDir::tempPath() + QStringLiteral("/tarnvik-sound-server-XXXXXX")),
      m_socket(m_folder.filePath(QStringLiteral("native"))), m_previousServer(qgetenv("PULSE_SERVER"))
{
    startDaemon();
    // startServer does not set this again: a new daemon reuses the same folder and socket path, so
    // the value stays right.
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + m_socket).toUtf8());
    startClients();
}

void PrivateSoundServer::startDaemon()
{
    const QString runtime = m_folder.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The runtime folder is readable, writable and searchable by its owner only.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Runtime and state paths inside the temporary folder keep this daemon from sharing files with
    // any other server on the machine.
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime + QStringLiteral("/pulse"));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), m_folder.filePath(QStringLiteral("state")));
    // Without a session bus of its own it would claim the bus name of the test environment's server and quit.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    m_daemon.setProcessEnvironment(environment);
    // Errors reach the test's output through stderr (with --log-level=error, nothing else is
    // logged); stdout is discarded.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child before exec: the kernel sends the daemon SIGTERM when its parent dies, so
    // a crashing test leaves no daemon behind.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Loaded in this order: the remapped source needs MicrophoneFeed.monitor to exist already.
    // These modules are also the first lines of the module list, which loadedModules skips by
    // their count.
    const QStringList modules {
        QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(m_socket),
        QStringLiteral("module-null-sink sink_name=%1 sink_properties=device.description=%1 rate=48000")
            .arg(speakers),
        QStringLiteral("module-null-sink sink_name=MicrophoneFeed rate=48000 channels=1"),
        QStringLiteral("module-remap-source master=MicrophoneFeed.monitor source_name=%1 "
                       "source_properties=device.description=%1")
            .arg(microphone),
    };
    // -n skips the default configuration script, so only the modules below are loaded. No
    // daemonizing keeps the daemon a child of m_daemon, and the exit options keep it running while
    // idle.
    QStringList arguments {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
        QStringLiteral("--use-pid-file=no"), QStringLiteral("--exit-idle-time=-1"),
        QStringLiteral("--disallow-exit"), QStringLiteral("--log-target=stderr"),
        QStringLiteral("--log-level=error")};
    for (const QString& module : modules)
        arguments.append(QStringLiteral("--load=") + module);
    m_daemon.start(QStringLiteral("pulseaudio"), arguments);
    // A daemon that fails to start fails the test, but construction goes on, and m_ownModuleCount
    // keeps its earlier value.
    if (!m_daemon.waitForStarted(10000)) {
        ADD_FAILURE() << "pulseaudio did not start: " << m_daemon.errorString().toStdString();
        return;
    }
    m_ownModuleCount = int(modules.size());

    // Polls until pactl info succeeds, with 50 ms pauses, for at least 10 s of pausing in all.
    // Running out of attempts is not reported here; the two pactl calls below then fail the test.
    for (int attempt = 0; attempt < 200; ++attempt) {
        QProcess probe;
        probe.setProcessEnvironment(clientEnvironment());
        probe.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        if (probe.waitForFinished(5000) && probe.exitCode() == 0)
            break;
        QThread::msleep(50);
    }
    // Named defaults, so that devices made by the tests never take their place.
    pactl({QStringLiteral("set-default-sink"), speakers});
    pactl({QStringLiteral("set-default-source"), microphone});
}

void PrivateSoundServer::startClients()
{
    m_microphoneTone = std::make_unique<TonePlayer>(QStringLiteral("MicrophoneFeed"), microphoneFrequency);
    // Plays into the speakers with 0.0 as the third argument, where the microphone's tone passes
    // none.
    m_speakersKeepAlive = std::make_unique<TonePlayer>(speakers, microphoneFrequency, 0.0f);
    m_microphoneListener = std::make_unique<SourceRecorder>(microphone);
}

// Releases the clients in the reverse of the order startClients made them.
void PrivateSoundServer::stopClients()
{
    m_microphoneListener.reset();
    m_speakersKeepAlive.reset();
    m_microphoneTone.reset();
}

void PrivateSoundServer::freeze()
{
    // A daemon that has ended has no process id: 0 would signal the test's own process group.
    if (m_daemon.processId() > 0)
        ::kill(pid_t(m_daemon.processId()), SIGSTOP);
}

void PrivateSoundServer::thaw()
{
    if (m_daemon.processId() > 0)
        ::kill(pid_t(m_daemon.processId()), SIGCONT);
}

// With terminated, a frozen daemon is continued first so that it can act on being asked to end.
// With killed, SIGKILL ends it even if it is stopped, and the wait is capped at 5 s.
void PrivateSoundServer::stopDaemon(Ending ending)
{
    if (ending == Ending::terminated) {
        thaw();
        endProcess(m_daemon);
        return;
    }
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

// The clients are released before the daemon goes, under either ending.
void PrivateSoundServer::stopServer(Ending ending)
{
    stopClients();
    stopDaemon(ending);
}

void PrivateSoundServer::startServer()
{
    startDaemon();
    startClients();
}

// True when the listener made by startClients returns any samples from its record call.
bool PrivateSoundServer::waitUntilRealTime()
{
    return !m_microphoneListener->record(std::chrono::milliseconds(10), std::chrono::milliseconds(0)).empty();
}

PrivateSoundServer::~PrivateSoundServer()
{
    stopClients();
    // A variable that was set but empty is restored as empty; only one that was unset is removed.
    if (m_previousServer.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_previousServer);
    stopDaemon(Ending::terminated);
}

// Used by the readiness probe inside startDaemon, so it works before the constructor has set
// PULSE_SERVER.
QProcessEnvironment PrivateSoundServer::clientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
    return environment;
}

QString PrivateSoundServer::pactl(const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(clientEnvironment());
    process.start(QStringLiteral("pactl"), arguments);
    const bool finished = process.waitForFinished(10000);
    // Output is read before the check, so a failing pactl still returns whatever it printed.
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    if (!finished || process.exitCode() != 0) {
        ADD_FAILURE() << "pactl " << arguments.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    }
    return output;
}

QString PrivateSoundServer::defaultSink() const
{
    return pactl({QStringLiteral("get-default-sink")}).trimmed();
}

// Each line of "list short modules" is tab-separated, index first. "7\tmodule-loopback\tsource=X"
// becomes "module-loopback source=X", and a module without an argument loses the trailing space to
// trimmed(). This counts on the daemon's own modules being listed first.
QStringList PrivateSoundServer::loadedModules() const
{
    QStringList modules;
    const QStringList lines =
        pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")})
            .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(m_ownModuleCount)) {
        const QStringList fields = line.split(u'\t');
        modules.append((fields.value(1) + u' ' + fields.value(2)).trimmed());
    }
    return modules;
}

void PrivateSoundServer::restart(const QString& sinkName) const
{
    pactl({QStringLiteral("suspend-sink"), sinkName, QStringLiteral("1")});
    pactl({QStringLiteral("suspend-sink"), sinkName, QStringLiteral("0")});
}

QString PrivateSoundServer::loadModule(const QString& name, const QString& argument) const
{
    // pactl load-module prints the new module's index.
    return pactl({QStringLiteral("load-module"), name, argument}).trimmed();
}

} // namespace tarnvik::testing
