#include "Platform/Desktop/QuietBrowserLaunch.h"

#include "Platform/Desktop/ChildProcessExit.h"
#include "Platform/Desktop/DesktopError.h"

#include <QCoro/QCoroSignal>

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

pid_t spawnXdgOpen(const QUrl& url)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", O_RDWR, 0);
    const QByteArray address = url.toEncoded();
    char program[] = "xdg-open";
    char* arguments[] = {program, const_cast<char*>(address.constData()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error == ENOENT)
        throw browserFailure(QStringLiteral("xdg-open is not installed, so no web browser can be started"));
    if (error != 0)
        throw browserFailure(QStringLiteral("xdg-open could not be started: %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(error))));
    return pid;
}

QString failureOf(int status)
{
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

} // namespace

QCoro::Task<> launchBrowserQuietly(QUrl url, std::chrono::milliseconds patience)
{
    auto* child = new ChildProcessExit(spawnXdgOpen(url));
    const std::optional<int> status = co_await qCoro(child, &ChildProcessExit::exited, patience);
    child->reapAlone();
    if (status && !(WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
        throw browserFailure(failureOf(*status));
}

} // namespace tarnvik::platform
