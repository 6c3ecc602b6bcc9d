#pragma once

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarnvik::platform {
class InstanceChannel;
class NotificationCenter;
} // namespace tarnvik::platform

namespace tarnvik::app {

// How a launch goes on once it has asked for the instance.
enum class LaunchDecision {
    // This process holds the instance lock: it runs, and it alone has run the start-up clean-up.
    runAsInstance = 1,
    // There is no instance lock here: it runs, but leaves the start-up clean-up alone, as another
    // instance may be in the middle of a recording.
    runWithoutLock,
    // The running instance took the launch's URLs (or its reopen): this process ends, successfully.
    handedOver,
    // Another process is the instance but did not take the launch (it is busy or stopped): the user
    // has been told, and this process ends without running.
    refused,
};

// The start of every launch: claims the instance with the URLs it was opened with, runs the start-up
// clean-up (the sound left behind by a run that crashed) only in the process that holds the lock, and
// tells the user in words why a launch does not run or runs impaired: on standard error, in the log, and
// in a desktop notification where one can be shown (made by `makeNotificationCenter` only then).
// Main thread, before the main loop; waits for the channel up to its hand-over timeout and for the
// notification up to a few seconds.
LaunchDecision claimInstance(platform::InstanceChannel& channel, const QList<QUrl>& urls,
    const std::function<void()>& startUpCleanUp,
    const std::function<std::shared_ptr<platform::NotificationCenter>()>& makeNotificationCenter);

} // namespace tarnvik::app
