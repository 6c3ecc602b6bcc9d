/*
 * Waits for a child to exit without blocking the main loop. A descriptor from pidfd_open wakes
 * reap when the child ends; where that call fails, a 50 ms timer runs reap instead. reap records
 * the status once and then emits exited or, after reapAlone, deletes the object.
 */
#include "Platform/Desktop/ChildProcessExit.h"

#include <QSocketNotifier>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnvik::platform {

namespace {

// Through the system call: glibc 2.36's <sys/pidfd.h> declares its wrapper without C linkage.
int openProcessDescriptor(pid_t pid)
{
    // Returns a negative number when the kernel lacks the call or the pid is not there, which
    // selects polling.
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

} // namespace

ChildProcessExit::ChildProcessExit(pid_t pid, QObject* parent)
    : QObject(parent), m_pid(pid), m_descriptor(openProcessDescriptor(pid))
{
    if (m_descriptor >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &ChildProcessExit::reap);
    } else {
        connect(&m_poll, &QTimer::timeout, this, &ChildProcessExit::reap);
        m_poll.start(50);
    }
}

ChildProcessExit::~ChildProcessExit()
{
    m_notifier.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void ChildProcessExit::reapAlone()
{
    m_alone = true;
    if (m_status)
        deleteLater();
}

void ChildProcessExit::reap()
{
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child runs, so reap does nothing until it names
    // this pid; once the status is set, later wake-ups are ignored.
    if (m_status || ::waitpid(m_pid, &status, WNOHANG) != m_pid)
        return;
    m_status = status;
    // The process descriptor stays readable after the exit, so the notifier is switched off to
    // stop repeated activations.
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_poll.stop();
    if (m_alone)
        deleteLater();
    else
        emit exited(status);
}

} // namespace tarnvik::platform
