/*
 * Reads a child's pipe on the main loop without blocking: the notifier calls read whenever data
 * arrives, and kept and drainAlone read eagerly too. read loops until the pipe would block or
 * ends, and end closes the descriptor once. After drainAlone, reaching the end deletes the object.
 */
#include "Platform/Desktop/ChildOutput.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarnvik::platform {

ChildOutput::ChildOutput(int readDescriptor, qsizetype limit, QObject* parent)
    : QObject(parent), m_descriptor(readDescriptor), m_limit(limit)
{
    ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ChildOutput::read);
}

ChildOutput::~ChildOutput()
{
    // end returns at once if the pipe has already ended, so the descriptor is never closed twice.
    end();
}

QByteArray ChildOutput::kept()
{
    read();
    return m_kept;
}

void ChildOutput::drainAlone()
{
    m_alone = true;
    read();
    if (m_ended)
        deleteLater();
}

void ChildOutput::read()
{
    char buffer[4096];
    while (!m_ended) {
        const ssize_t count = ::read(m_descriptor, buffer, sizeof buffer);
        if (count > 0) {
            // Only what fits under m_limit is appended: with 16 KiB already kept, a further
            // 4096-byte chunk appends 0 bytes but is still read.
            m_kept.append(
                buffer, std::min<qsizetype>(count, std::max<qsizetype>(0, m_limit - m_kept.size())));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // An empty pipe that is still open: wait for the notifier.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // The end of the pipe, or a pipe that can no longer be read.
        end();
        if (m_alone)
            deleteLater();
    }
}

void ChildOutput::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_notifier.reset();
    ::close(m_descriptor);
}

} // namespace tarnvik::platform
