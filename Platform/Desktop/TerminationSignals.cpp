/*
 * A self-pipe: the handler writes each signal number as one byte into a non-blocking pipe, and a
 * QSocketNotifier on the read end wakes the main loop. readSignals then turns each byte into
 * endRequested. The write end is kept in a global atomic because a signal handler cannot reach the
 * object. The constructor sets it before installing the handler, and the destructor restores
 * default handling before closing the pipe.
 */
#include "Platform/Desktop/TerminationSignals.h"

#include "Platform/Desktop/DesktopError.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tarnvik::platform {

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's end the handler writes to, on whatever thread the signal interrupts: set before the
// handlers are installed, cleared after they are gone. Lock-free, so a handler may read it.
std::atomic<int> writeEnd {-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void writeSignalToPipe(int signalNumber)
{
    // write may change errno, and the interrupted code could be between a call and its errno
    // check.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe drops the signal: requests that many are one request.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts restart instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

QString nameOf(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    return QStringLiteral("signal %1").arg(signalNumber);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    // O_NONBLOCK makes the handler's write fail instead of blocking when the pipe is full. It also
    // makes readSignals' loop stop with -1 once the pipe is empty.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw DesktopError::unavailable(QStringLiteral("termination signals: no pipe: %1")
                                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_readEnd = ends[0];
    writeEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    setHandler(&writeSignalToPipe);
}

TerminationSignals::~TerminationSignals()
{
    // Default handling comes back first, then the notifier goes, and only then are the descriptors
    // closed. A handler installed at that point therefore no longer writes to them.
    setHandler(SIG_DFL);
    m_notifier.reset();
    ::close(writeEnd.exchange(-1));
    ::close(m_readEnd);
}

void TerminationSignals::readSignals()
{
    unsigned char received[16];
    ssize_t count = 0;
    // Reads in chunks of 16 until the pipe is empty. For example, 20 queued bytes are read as 16,
    // then 4, and the next read returns -1.
    while ((count = ::read(m_readEnd, received, sizeof received)) > 0) {
        for (ssize_t index = 0; index < count; ++index)
            emit endRequested(nameOf(received[index]));
    }
}

} // namespace tarnvik::platform
