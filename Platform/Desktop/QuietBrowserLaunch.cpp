/*
 * Starts xdg-open for a URL with its standard output and error sent into a pipe, waits up to
 * `patience` for it to exit, and turns a failing exit status into a DesktopError. spawnXdgOpen
 * sets up the child's descriptors. launchBrowserQuietly hands the pipe's read end to ChildOutput
 * and the pid to ChildProcessExit. failureOf puts the exit status into words, and redactedOutput
 * makes the captured text fit to show. The parent closes its copy of the write end right after
 * spawning, so the read end can see end of file once the child's copies close.
 */
#include "Platform/Desktop/QuietBrowserLaunch.h"

#include "Platform/Desktop/ChildOutput.h"
#include "Platform/Desktop/ChildProcessExit.h"
#include "Platform/Desktop/DesktopError.h"
#include "Util/Redaction.h"

#include <QCoro/QCoroSignal>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarnvik::platform {

namespace {

DesktopError browserFailure(const QString& why)
{
    return DesktopError(DesktopErrorKind::openFailed, why);
}

// xdg-open reads nothing; what it and the program it starts write goes into the pipe.
pid_t spawnXdgOpen(const QUrl& url, int outputDescriptor)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so xdg-open can never read from the program's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputDescriptor, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputDescriptor, STDERR_FILENO);
    // `arguments` points into this buffer, so it must stay alive until posix_spawnp has returned.
    const QByteArray address = url.toEncoded();
    // posix_spawnp takes non-const char pointers, so the name lives in a writable array instead of
    // a string literal.
    char program[] = "xdg-open";
    char* arguments[] = {program, const_cast<char*>(address.constData()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // ENOENT from posix_spawnp means no xdg-open was found on the PATH.
    if (error == ENOENT)
        throw browserFailure(QStringLiteral("xdg-open is not installed, so no web browser can be started"));
    if (error != 0)
        throw browserFailure(QStringLiteral("xdg-open could not be started: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(error))));
    return pid;
}

QString failureOf(int status)
{
    // A child ended by a signal has no exit status to switch on.
    if (!WIFEXITED(status))
        return QStringLiteral("xdg-open ended abnormally while starting a web browser");
    switch (WEXITSTATUS(status)) {
    case 3:
        return QStringLiteral("no web browser is set up to open web pages (xdg-open found none)");
    case 4:
        return QStringLiteral("the web browser could not open the page (xdg-open failed)");
    default:
        return QStringLiteral("xdg-open failed with status %1").arg(WEXITSTATUS(status));
    }
}

// What xdg-open said, fit for a log line and the user's eyes: every address in it redacted (as the one
// it was given), on one line, and not too long.
QString redactedOutput(const QByteArray& output)
{
    static const QRegularExpression address(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s'"<>]+)"));
    // simplified() turns newlines and runs of whitespace into single spaces, which keeps the text
    // on one line.
    const QString text = QString::fromLocal8Bit(output).simplified();
    QString redacted;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : address.globalMatch(text)) {
        redacted += QStringView(text).mid(from, match.capturedStart() - from);
        redacted += util::redacted(QUrl(match.captured()));
        from = match.capturedEnd();
    }
    redacted += QStringView(text).mid(from);
    constexpr qsizetype shownCharacters = 400;
    // A 450-character text becomes its first 400 characters plus an ellipsis, 401 in all.
    return redacted.size() > shownCharacters ? redacted.left(shownCharacters) + u'\u2026' : redacted;
}

} // namespace

QCoro::Task<> launchBrowserQuietly(QUrl url, std::chrono::milliseconds patience)
{
    int output[2];
    // O_CLOEXEC keeps both ends out of other children. The copies that dup2 makes on descriptors 1
    // and 2 lose the flag, so xdg-open can still write to them.
    if (::pipe2(output, O_CLOEXEC) != 0)
        throw browserFailure(QStringLiteral("xdg-open could not be started: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
    pid_t pid = 0;
    try {
        pid = spawnXdgOpen(url, output[1]);
    } catch (...) {
        ::close(output[0]);
        ::close(output[1]);
        // Both ends are closed before rethrowing, so a failed spawn leaves no open descriptor.
        throw;
    }
    ::close(output[1]);
    auto* said = new ChildOutput(output[0]);
    auto* child = new ChildProcessExit(pid);
    // An empty status means `patience` ran out with xdg-open still running, which is taken as a
    // browser having been found.
    const std::optional<int> status = co_await qCoro(child, &ChildProcessExit::exited, patience);
    child->reapAlone();
    // The output captured so far is taken now, before the reader is left to drain the rest.
    const QByteArray words = said->kept();
    said->drainAlone();
    // Success is a timeout or exit status 0; anything else becomes an error carrying the redacted
    // output.
    if (!status || (WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
        co_return;
    const QString redacted = redactedOutput(words);
    throw browserFailure(failureOf(*status)
        + (redacted.isEmpty() ? QString() : QStringLiteral(" (xdg-open said: %1)").arg(redacted)));
}

} // namespace tarnvik::platform
