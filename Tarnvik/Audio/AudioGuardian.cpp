#include "Tarnvik/Audio/AudioGuardian.h"

#include "Util/Error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarnvik::app {

namespace {

const QString guardianName = QStringLiteral("tarnvik-audio-guardian");

} // namespace

QString AudioGuardian::executablePath()
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + guardianName;
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(TARNVIK_AUDIO_GUARDIAN);
}

AudioGuardian::AudioGuardian(const QString& previousOutput)
{
    int ends[2];
    // Our end is closed on exec, so no other program this one starts keeps the pipe open after its death.
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw util::Error(
            QStringLiteral("starting the sound guardian: ") + QString::fromUtf8(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // A group of its own: a terminal's interrupt for this program does not reach it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const QByteArray program = executablePath().toLocal8Bit();
    const QByteArray previous = previousOutput.toUtf8();
    char* arguments[] = {
        const_cast<char*>(program.constData()), const_cast<char*>(previous.constData()), nullptr};
    const int status = posix_spawn(&m_pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (status != 0) {
        ::close(ends[1]);
        throw util::Error(
            QStringLiteral("starting the sound guardian %1: %2")
                .arg(QString::fromLocal8Bit(program), QString::fromUtf8(std::strerror(status))));
    }
    m_pipe = ends[1];
}

AudioGuardian::~AudioGuardian()
{
    const ssize_t written = ::write(m_pipe, releasedWord, std::strlen(releasedWord));
    static_cast<void>(written); // a guardian that is gone needs no word
    ::close(m_pipe);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
}

} // namespace tarnvik::app
