/*
 * Decides at start-up whether this process runs, hands its URLs to a running instance, or stops.
 * When the instance channel fails, it tells the user why. claimInstance asks the channel, and each
 * DesktopError kind maps both to a message, through describeLaunchProblem, and to a
 * LaunchDecision. The message goes to standard error and, through a short local event loop, to a
 * desktop notification before the main loop starts.
 */
#include "Tarnvik/Shell/InstanceLaunch.h"

#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/InstanceChannel.h"
#include "Platform/Desktop/NotificationCenter.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Util/Error.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace tarnvik::app {

namespace {

// How long a launch that ends waits for its notification to be taken.
constexpr int notificationTimeoutMs = 5000;

struct LaunchProblem {
    QString title;
    QString body;
};

LaunchProblem describeLaunchProblem(const platform::DesktopError& error)
{
    // The seconds are the channel's hand-over timeout divided by 1000 in whole numbers; for
    // example, 2500 ms would read as 2. Kinds not listed get the last, general message.
    switch (error.kind()) {
    case platform::DesktopErrorKind::instanceNotAnswering:
        return {QStringLiteral("Tarnvik is already running"),
            QStringLiteral("It did not answer within %1 seconds, so it may be busy or stopped. This launch "
                           "ends without starting a second Tarnvik; try again in a moment.")
                .arg(platform::InstanceChannel::handOverTimeoutMs / 1000)};
    case platform::DesktopErrorKind::handOverTooLong:
        return {QStringLiteral("The link is too long for Tarnvik"),
            QStringLiteral("Tarnvik is running, but it cannot take this link: ") + error.message()
                + QStringLiteral(". The link was not opened; check that it was copied whole.")};
    case platform::DesktopErrorKind::instanceChannelFailed:
        return {QStringLiteral("Tarnvik cannot be reached when it is opened again"),
            QStringLiteral("Opening Tarnvik again, or opening its links, will not reach this Tarnvik: ")
                + error.message()};
    default:
        return {QStringLiteral("Tarnvik cannot tell whether it is already running"),
            QStringLiteral("It starts anyway, but leaves alone the sound settings a Tarnvik that ended "
                           "unexpectedly may have left: ")
                + error.message()};
    }
}

QCoro::Task<> postLaunchNotification(
    std::shared_ptr<platform::NotificationCenter> center, platform::NotificationRequest request)
{
    // Nothing is posted when authorization is refused. A std::exception from either step is logged
    // instead of escaping the task.
    try {
        if (co_await center->requestAuthorization())
            co_await center->add(std::move(request));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("telling the user about the instance: ") + util::describe(error));
    }
}

void tellUserAboutLaunch(const LaunchProblem& problem,
    const std::function<std::shared_ptr<platform::NotificationCenter>()>& makeNotificationCenter)
{
    // Standard error gets the message first and is flushed, so the message shows even when no
    // notification server answers.
    std::fputs(qPrintable(problem.title + QStringLiteral(". ") + problem.body + u'\n'), stderr);
    std::fflush(stderr);
    // The main loop has not started: a loop of its own carries the notification to the server. The
    // centre stays with the task, which may outlive a server that is too slow.
    const std::shared_ptr<platform::NotificationCenter> center = makeNotificationCenter();
    QEventLoop loop;
    QCoro::Task<> posting = postLaunchNotification(
        center, AppCoordinator::makeNotificationRequest(problem.title, problem.body, std::nullopt));
    // A task that is already done needs no loop. Otherwise the loop ends on completion or after
    // notificationTimeoutMs, whichever comes first. The QPointer keeps a late completion from
    // quitting a loop that has gone.
    if (posting.isReady())
        return;
    posting.then([waiting = QPointer(&loop)] {
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(notificationTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

LaunchDecision claimInstance(platform::InstanceChannel& channel, const QList<QUrl>& urls,
    const std::function<void()>& startUpCleanUp,
    const std::function<std::shared_ptr<platform::NotificationCenter>()>& makeNotificationCenter)
{
    try {
        // Only a primary claim runs the clean-up; a secondary one means the URLs went to the
        // running instance.
        if (channel.claim(urls) == platform::InstanceChannel::Role::secondary)
            return LaunchDecision::handedOver;
        startUpCleanUp();
        return LaunchDecision::runAsInstance;
    } catch (const platform::DesktopError& error) {
        logger().error(QStringLiteral("single instance: ") + error.message());
        tellUserAboutLaunch(describeLaunchProblem(error), makeNotificationCenter);
        // An instance that does not answer, or a link too long to hand over, ends the process. A
        // failed channel still leaves this process holding the lock, so it runs with the clean-up.
        // Other errors run without the lock and without the clean-up.
        switch (error.kind()) {
        case platform::DesktopErrorKind::instanceNotAnswering:
        case platform::DesktopErrorKind::handOverTooLong:
            return LaunchDecision::refused;
        case platform::DesktopErrorKind::instanceChannelFailed:
            // The lock is this process's all the same.
            startUpCleanUp();
            return LaunchDecision::runAsInstance;
        default:
            return LaunchDecision::runWithoutLock;
        }
    }
}

} // namespace tarnvik::app
