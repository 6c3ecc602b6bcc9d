/*
 * Runs the guardian process and watches it from a thread of the object's own. start() spawns the
 * program with one end of a socket pair as its standard input and keeps the other end. The watcher
 * thread polls that end and an eventfd; the socket turns readable when the guardian ends, and the
 * watcher then reaps it and starts another up to maxRestarts times. The destructor wakes and joins
 * the watcher before touching the guardian again, then sends the released word and reaps it, so
 * the guardian's state is only ever used by one thread at a time.
 */
#include "Tarnvik/Audio/AudioGuardian.h"

#include "Tarnvik/Logging.h"
#include "Util/Error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, passed unchanged to the spawned guardian.
extern char** environ;

namespace tarnvik::app {

namespace {

const QString guardianName = QStringLiteral("tarnvik-audio-guardian");

util::Error systemError(const QString& operation, int errnoValue)
{
    return util::Error(operation + QStringLiteral(": ") + QString::fromUtf8(std::strerror(errnoValue)));
}

QString waitStatusText(int status)
{
    if (WIFSIGNALED(status))
        return QStringLiteral("killed by signal %1").arg(WTERMSIG(status));
    return QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
}

} // namespace

QString AudioGuardian::executablePath()
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + guardianName;
    // A guardian beside the running program wins over the path fixed at build time.
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(TARNVIK_AUDIO_GUARDIAN);
}

AudioGuardian::AudioGuardian(const QString& previousOutput)
    : m_previousOutput(previousOutput), m_guardian(start(previousOutput))
{
    // Made after the guardian has started, so a failure here closes and waits for that guardian
    // before throwing.
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0) {
        const int error = errno;
        reap(m_guardian);
        throw systemError(QStringLiteral("watching the sound guardian"), error);
    }
    // Started last, because watch() needs both the guardian and the eventfd to be in place.
    m_watcher = util::NamedThread("sound-guardian", [this] { watch(); });
}

AudioGuardian::~AudioGuardian()
{
    const std::uint64_t wake = 1;
    // Any non-zero count makes the eventfd readable, which ends the watcher's poll.
    const ssize_t woken = ::write(m_wake, &wake, sizeof wake);
    static_cast<void>(woken); // an eventfd takes this write whatever happened before
    // Joined before the guardian is touched, because the watcher may have replaced it or reaped
    // it.
    m_watcher.waitForEnd();
    ::close(m_wake);
    // The watcher leaves the pid at 0 when it gave up after a death, so there is then nothing to
    // tell or wait for.
    if (m_guardian.pid == 0)
        return;
    // A guardian that died meanwhile needs no word, and its end raises no signal here.
    const ssize_t sent = ::send(m_guardian.socket, releasedWord, std::strlen(releasedWord), MSG_NOSIGNAL);
    static_cast<void>(sent);
    reap(m_guardian);
}

AudioGuardian::Guardian AudioGuardian::start(const QString& previousOutput)
{
    int ends[2];
    // Our end is closed on exec, so no other program this one starts keeps the pair open after its death.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw systemError(QStringLiteral("starting the sound guardian"), errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 gives the copy no close-on-exec flag, so the child keeps it as its input while the
    // original end is closed on exec.
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // A group of its own: a terminal's interrupt for this program does not reach it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group id.
    posix_spawnattr_setpgroup(&attributes, 0);
    const QByteArray program = executablePath().toLocal8Bit();
    const QByteArray previous = previousOutput.toUtf8();
    // The first argument is the program path, the second is the previous output, possibly an empty
    // string.
    char* arguments[] = {
        const_cast<char*>(program.constData()), const_cast<char*>(previous.constData()), nullptr};
    Guardian guardian;
    // posix_spawn returns its error number instead of setting errno, so that number goes to
    // systemError.
    const int status =
        posix_spawn(&guardian.pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (status != 0) {
        ::close(ends[1]);
        throw systemError(
            QStringLiteral("starting the sound guardian ") + QString::fromLocal8Bit(program), status);
    }
    guardian.socket = ends[1];
    return guardian;
}

int AudioGuardian::reap(Guardian& guardian)
{
    ::close(std::exchange(guardian.socket, -1));
    int status = 0;
    // Retried on EINTR; the pid is zeroed first, so the guardian counts as gone even if the wait
    // fails otherwise.
    while (::waitpid(std::exchange(guardian.pid, 0), &status, 0) < 0 && errno == EINTR) { }
    return status;
}

void AudioGuardian::watch()
{
    for (int restarts = 0;;) {
        // No timeout: the thread sleeps until the guardian ends or the destructor writes to the
        // eventfd.
        pollfd watched[] = {{m_guardian.socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            logger().error(systemError(QStringLiteral("watching the sound guardian"), errno));
            return;
        }
        // A wake wins even when the guardian ended at the same time; the destructor then reaps it.
        if (watched[1].revents != 0)
            return;
        // The guardian never writes: its end is readable only once it has closed, when the guardian died.
        const QString end = waitStatusText(reap(m_guardian));
        // With maxRestarts at 3, the fourth death stops the watching, leaving the pid at 0 for the
        // destructor.
        if (restarts == maxRestarts) {
            logger().error(QStringLiteral("the sound guardian ended (%1) after %2 restarts; the sound is set "
                                          "back when the recording ends or at the next start")
                               .arg(end)
                               .arg(restarts));
            return;
        }
        ++restarts;
        logger().error(QStringLiteral("the sound guardian ended (%1); starting it again").arg(end));
        try {
            // When this throws, the pid stays 0 from the reap, so the destructor skips the word
            // and the wait.
            m_guardian = start(m_previousOutput);
        } catch (const util::Error& error) {
            logger().error(error);
            return;
        }
    }
}

} // namespace tarnvik::app
