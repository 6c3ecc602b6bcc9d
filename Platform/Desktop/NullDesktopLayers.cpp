/*
 * Implements each desktop layer as one that refuses, reporting DesktopError::unavailable with the
 * reason given at construction. Most actions throw it; requestAuthorization still answers true,
 * the updater reports it to its delegate, and the crash reporter throws only when there is an
 * endpoint to send to.
 */
#include "Platform/Desktop/NullDesktopLayers.h"

#include "Platform/Desktop/DesktopError.h"

namespace tarnvik::platform {

NullStatusItem::NullStatusItem(QString reason, QObject* parent)
    : StatusItem(parent), m_reason(std::move(reason))
{
}

void NullStatusItem::performClick()
{
    throw DesktopError::unavailable(m_reason);
}

NullWorkspace::NullWorkspace(QString reason) : m_reason(std::move(reason))
{
}

QCoro::Task<> NullWorkspace::open(QUrl)
{
    // co_return makes this a coroutine, so the error is kept in the task and thrown where it is
    // awaited.
    throw DesktopError::unavailable(m_reason);
    co_return;
}

QCoro::Task<> NullWorkspace::activateFileViewerSelecting(QList<QUrl>)
{
    throw DesktopError::unavailable(m_reason);
    co_return;
}

NullNotificationCenter::NullNotificationCenter(QString reason, QObject* parent)
    : NotificationCenter(parent), m_reason(std::move(reason))
{
}

QCoro::Task<bool> NullNotificationCenter::requestAuthorization()
{
    co_return true;
}

QCoro::Task<> NullNotificationCenter::show(NotificationRequest, PresentationOptions)
{
    throw DesktopError::unavailable(m_reason);
    co_return;
}

NullLaunchAtLogin::NullLaunchAtLogin(QString reason) : m_reason(std::move(reason))
{
}

void NullLaunchAtLogin::enable()
{
    throw DesktopError::unavailable(m_reason);
}

void NullLaunchAtLogin::disable()
{
    throw DesktopError::unavailable(m_reason);
}

NullUpdater::NullUpdater(UpdaterDelegate& delegate, QString reason, QObject* parent)
    : Updater(parent), m_delegate(delegate), m_reason(std::move(reason))
{
}

void NullUpdater::checkForUpdates()
{
    // The delegate hears the failure, then the end of a user-initiated cycle, both before
    // checkForUpdates returns.
    m_delegate.didAbort(DesktopError::unavailable(m_reason));
    m_delegate.didFinishUpdateCycle(UpdateCheck::userInitiated);
}

NullInstanceChannel::NullInstanceChannel(QString reason, QObject* parent)
    : InstanceChannel(parent), m_reason(std::move(reason))
{
}

InstanceChannel::Role NullInstanceChannel::claim(const QList<QUrl>&)
{
    throw DesktopError::unavailable(m_reason);
}

NullCrashReporter::NullCrashReporter(QString reason) : m_reason(std::move(reason))
{
}

void NullCrashReporter::start(const CrashReporterOptions& options)
{
    // With no endpoint nothing would be sent, so start succeeds without doing anything.
    if (!options.endpoint.isEmpty())
        throw DesktopError::unavailable(m_reason);
}

} // namespace tarnvik::platform
