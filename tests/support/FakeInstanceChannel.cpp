/*
 * Single-instance launching is imitated inside one process. The first channel to claim a shared
 * FakeInstanceLock becomes primary. Later claims pass their URLs to the holder as a signal queued
 * on the main thread. A claim fails when its hand-over is too big or the holder is not answering.
 * Destroying the holder frees the lock for the next claim.
 */
#include "tests/support/FakeInstanceChannel.h"

#include "Platform/Desktop/DesktopError.h"
#include "Util/MainThread.h"

#include <QPointer>

namespace tarnvik::testing {

FakeInstanceChannel::FakeInstanceChannel(std::shared_ptr<FakeInstanceLock> lock, QObject* parent)
    : InstanceChannel(parent), m_lock(std::move(lock))
{
}

FakeInstanceChannel::~FakeInstanceChannel()
{
    // Locked, so a claim on another thread never picks this channel as holder while it is being
    // destroyed.
    const std::scoped_lock guard(m_lock->m_mutex);
    if (m_lock->m_holder == this)
        m_lock->m_holder = nullptr;
}

platform::InstanceChannel::Role FakeInstanceChannel::claim(const QList<QUrl>& urls)
{
    const std::scoped_lock guard(m_lock->m_mutex);
    FakeInstanceChannel* holder = m_lock->m_holder;
    if (!holder) {
        m_lock->m_holder = this;
        return Role::primary;
    }
    // The size is the sum of each URL's encoded bytes; URLs of 10 and 20 bytes count as 30 against
    // maximumHandOverBytes. With no URLs it is 0.
    qsizetype bytes = 0;
    for (const QUrl& url : urls)
        bytes += url.toEncoded().size();
    if (bytes > maximumHandOverBytes)
        throw platform::DesktopError::handOverTooLong(bytes, maximumHandOverBytes);
    if (!holder->answering)
        throw platform::DesktopError(platform::DesktopErrorKind::instanceNotAnswering,
            QStringLiteral("the running instance did not answer within %1 s (it does not answer)")
                .arg(handOverTimeoutMs / 1000));
    // Delivered on the main thread when its loop turns; dropped if the holder goes first.
    util::dispatchToMain(holder, [holder, urls] {
        // An empty hand-over is a plain relaunch, so the holder is asked to reopen instead of
        // being given URLs to open.
        if (urls.isEmpty())
            emit holder->reopenRequested();
        else
            emit holder->openUrlsRequested(urls);
    });
    return Role::secondary;
}

} // namespace tarnvik::testing
