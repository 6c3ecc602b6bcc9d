/*
 * Checks an appcast feed for a newer build and takes the delegate and alerts through the result.
 * Scheduled checks start from startAutomaticChecks and rearm themselves through the scheduler,
 * while user checks enter through checkForUpdates. Both go through check, which lets one check run
 * at a time and replays one queued user check afterwards. runCheck fetches the feed with
 * fetchFeed, picks the best item and tells the delegate the outcome; errors and up-to-date results
 * are shown only for user checks, and a found update is shown unless a scheduled check leaves it
 * to the application. Choosing install opens the item's web page through the workspace.
 */
#include "Platform/Desktop/AppcastUpdater.h"

#include "Platform/Desktop/Appcast.h"
#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/ServiceUrl.h"
#include "Platform/Desktop/UpdateAlerts.h"
#include "Platform/Desktop/Workspace.h"
#include "Util/Redaction.h"

#include <QCoro/QCoroNetworkReply>
#include <QGuiApplication>
#include <QNetworkReply>

namespace tarnvik::platform {

namespace {

// Wraps a reason as an updateCheckFailed error; a server that cannot be reached at all gets
// updateServerUnreachable in fetchFeed instead.
DesktopError checkFailed(const QString& why)
{
    return DesktopError(DesktopErrorKind::updateCheckFailed, why);
}

// Immediate while the application has focus, background otherwise; passed to
// shouldShowScheduledUpdate.
ApplicationFocus currentFocus()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive ? ApplicationFocus::immediate
                                                                        : ApplicationFocus::background;
}

// The page a person reads before installing, else the download itself; web addresses only.
QUrl installUrl(const AppcastItem& item)
{
    // The info page is tried first; a relative URL, whose scheme is empty, or any non-web scheme
    // in either field is skipped.
    for (const QUrl& url : {item.infoUrl, item.downloadUrl}) {
        if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http"))
            return url;
    }
    // An empty URL is invalid, which install turns into an error for the delegate.
    return {};
}

} // namespace

AppcastUpdater::AppcastUpdater(UpdaterDelegate& delegate, UpdateAlerts& alerts, Workspace& workspace,
    util::Scheduler& scheduler, Version currentVersion, QObject* parent)
    : Updater(parent), m_delegate(delegate), m_alerts(alerts), m_workspace(workspace), m_scheduler(scheduler),
      m_currentVersion(std::move(currentVersion))
{
    // Redirects are followed, but never from https down to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void AppcastUpdater::startAutomaticChecks()
{
    // The first check comes with no delay; each firing then schedules the next.
    scheduleNextCheck(std::chrono::milliseconds(0));
}

void AppcastUpdater::scheduleNextCheck(std::chrono::milliseconds delay)
{
    // check is started but not awaited, so the next check is scheduled at once, 24 hours after
    // this firing rather than after the check ends.
    m_scheduler.schedule(delay, this, [this] {
        check(UpdateCheck::scheduled);
        scheduleNextCheck(checkInterval);
    });
}

void AppcastUpdater::checkForUpdates()
{
    check(UpdateCheck::userInitiated);
}

QCoro::Task<> AppcastUpdater::check(UpdateCheck kind)
{
    // A scheduled check during a running one is dropped, while a user check sets a single flag, so
    // several requests in that time collapse into one follow-up.
    if (m_isChecking) {
        if (kind == UpdateCheck::userInitiated)
            m_userCheckPending = true;
        co_return;
    }
    m_isChecking = true;
    // runCheck catches only DesktopError from the feed; this catch takes what escapes it, such as
    // a failure in the alerts, so m_isChecking is cleared afterwards.
    try {
        co_await runCheck(kind);
    } catch (const std::exception& error) {
        // Nothing awaits a check: whatever went wrong is the delegate's to hear.
        m_delegate.didAbort(DesktopError(DesktopErrorKind::updateCheckFailed, util::describe(error)));
    }
    m_isChecking = false;
    // The flag is cleared before the follow-up starts, so that check is not queued again; it runs
    // unawaited as a fresh check.
    if (m_userCheckPending) {
        m_userCheckPending = false;
        check(UpdateCheck::userInitiated);
    }
}

QCoro::Task<> AppcastUpdater::runCheck(UpdateCheck kind)
{
    std::optional<AppcastItem> update;
    std::optional<DesktopError> failure;
    try {
        // The feed URL is asked of the delegate on each check.
        const QByteArray feed = co_await fetchFeed(m_delegate.feedUrl());
        update = Appcast::bestUpdate(Appcast::parse(feed), m_currentVersion.buildNumber);
    } catch (const DesktopError& error) {
        failure = error;
    }

    // The delegate hears every outcome first; only a user check gets an alert for a failure or an
    // up-to-date result.
    if (failure) {
        m_delegate.didAbort(*failure);
        if (kind == UpdateCheck::userInitiated)
            co_await m_alerts.showError(*failure);
    } else if (!update) {
        m_delegate.didNotFindUpdate();
        if (kind == UpdateCheck::userInitiated)
            co_await m_alerts.showUpToDate(m_currentVersion.displayVersion);
    } else {
        m_delegate.didFindValidUpdate(*update);
        // All three must hold: a scheduled check, a delegate that does gentle reminders, and one
        // that declines to show this update at the current focus.
        if (kind == UpdateCheck::scheduled && m_delegate.supportsGentleScheduledUpdateReminders()
            && !m_delegate.shouldShowScheduledUpdate(*update, currentFocus())) {
            // The session stays open: the application reminds the user, who then checks by hand.
            m_delegate.willShowUpdate(UpdatePresentation::leftToApplication, *update, kind);
            // willFinishUpdateSession is skipped here, unlike on the other paths.
            m_delegate.didFinishUpdateCycle(kind);
            co_return;
        }
        m_delegate.willShowUpdate(UpdatePresentation::shownByUpdater, *update, kind);
        // Only the install answer opens the update; any other answer ends the cycle.
        if (co_await m_alerts.showUpdateFound(*update, m_currentVersion.displayVersion)
            == UpdateChoice::install)
            co_await install(*update);
    }
    // An exception thrown above skips both calls and reaches the catch in check.
    m_delegate.didFinishUpdateCycle(kind);
    m_delegate.willFinishUpdateSession();
}

QCoro::Task<> AppcastUpdater::install(AppcastItem item)
{
    const QUrl url = installUrl(item);
    std::optional<DesktopError> failure;
    try {
        // Inside the try, so a missing page reaches the delegate through the same didAbort as a
        // failed open; nothing is shown to the user.
        if (!url.isValid())
            throw checkFailed(QStringLiteral("the update %1 names no web page to download it from")
                                  .arg(item.displayVersionString));
        co_await m_workspace.open(url);
    } catch (const DesktopError& error) {
        failure = error;
    }
    if (failure)
        m_delegate.didAbort(*failure);
}

QCoro::Task<QByteArray> AppcastUpdater::fetchFeed(QUrl url)
{
    // Checked before any connection is made; the message carries the redacted URL.
    if (!isTrustedServiceUrl(url))
        throw checkFailed(
            QStringLiteral("the update feed %1 is not an https address").arg(util::redacted(url)));
    QNetworkRequest request(url);
    // The transfer is aborted after 60,000 ms without data.
    request.setTransferTimeout(60'000);
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    // Past 4 MiB (4,194,304 bytes) received, the download is aborted rather than buffered further;
    // the reply is the connection's context, so the connection goes with it.
    connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
        [reply = reply.get()](qint64 received, qint64) {
            if (received > maximumFeedBytes)
                reply->abort();
        });
    co_await qCoro(reply.get()).waitForFinished();

    // An error with status 0 means no HTTP answer came back, as with an unknown host, a refused
    // connection or a time-out.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0)
        throw DesktopError(DesktopErrorKind::updateServerUnreachable,
            QStringLiteral("cannot fetch the update feed %1: %2")
                .arg(util::redacted(url), reply->errorString()));
    // Any status outside 2xx, such as 404, is a check failure even though the reply's error is set
    // as well.
    if (status < 200 || status > 299)
        throw checkFailed(
            QStringLiteral("the update feed %1 answered HTTP %2").arg(util::redacted(url)).arg(status));
    QByteArray body = reply->readAll();
    // The body is measured again, since the progress handler only aborts and what has arrived can
    // still exceed the limit.
    if (body.size() > maximumFeedBytes)
        throw checkFailed(QStringLiteral("the update feed %1 is larger than %2 bytes")
                              .arg(util::redacted(url))
                              .arg(maximumFeedBytes));
    co_return body;
}

} // namespace tarnvik::platform
