#include "tests/support/PrivateXServer.h"

#include "tests/support/EndProcess.h"

#include <QDeadlineTimer>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace tarnvik::testing {

namespace {

// Xvfb tells the display it picked through this descriptor.
constexpr int displayDescriptor = 3;

// How long the server may take to accept connections. It takes ~0.1–0.3 s on a quiet machine, but
// 3–7 s were measured with eight starting at once while a build ran (load 25): slowness is no failure.
constexpr std::chrono::seconds startTimeout(60);

// Reads the line the server writes once it accepts connections; empty when none comes in time.
QString readDisplayNumber(int descriptor, const QDeadlineTimer& deadline)
{
    QByteArray line;
    pollfd waiting {descriptor, POLLIN, 0};
    while (!line.endsWith('\n') && ::poll(&waiting, 1, int(deadline.remainingTime())) > 0) {
        char byte = 0;
        if (::read(descriptor, &byte, 1) != 1)
            break;
        line.append(byte);
    }
    return line.endsWith('\n') ? QString::fromLatin1(line.trimmed()) : QString();
}

} // namespace

PrivateXServer::PrivateXServer(QSize screenSize)
{
    int pipe[2] = {-1, -1};
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    const int writeEnd = pipe[1];
    m_process.setChildProcessModifier([writeEnd] {
        // The copy is left open through exec; dup2 onto itself would not clear close-on-exec.
        if (writeEnd == displayDescriptor)
            ::fcntl(writeEnd, F_SETFD, 0);
        else
            ::dup2(writeEnd, displayDescriptor);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    // It says which displays it tried before the free one.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QString::number(displayDescriptor), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    ::close(writeEnd);
    const QDeadlineTimer deadline(startTimeout);
    if (m_process.waitForStarted(int(deadline.remainingTime()))) {
        const QString number = readDisplayNumber(pipe[0], deadline);
        if (!number.isEmpty())
            m_displayName = QStringLiteral(":") + number;
    }
    ::close(pipe[0]);
}

PrivateXServer::~PrivateXServer()
{
    stop();
}

void PrivateXServer::stop()
{
    endProcess(m_process);
}

} // namespace tarnvik::testing
