#include "Util/MainThread.h"

#include "Util/SerialQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <mutex>
#include <vector>

namespace tarnvik::util {

namespace {

// The application whose main loop runs dispatched tasks: set as it is made, cleared as it begins to end,
// before anything of it is torn down, so that no task is posted to an application on its way out.
// Constant-initialised and never destroyed: threads may dispatch while the process ends.
std::mutex applicationMutex; // guards runningApplication, and a task's posting to it
QCoreApplication* runningApplication = nullptr;

void applicationWillEnd()
{
    const std::lock_guard lock(applicationMutex);
    runningApplication = nullptr;
}

void applicationDidStart()
{
    {
        const std::lock_guard lock(applicationMutex);
        runningApplication = QCoreApplication::instance();
    }
    // Called first thing as the application object is destroyed.
    qAddPostRoutine(&applicationWillEnd);
}

// Tasks that came when no main loop would run them, kept until the process ends.
void keepUntilTheProcessEnds(std::function<void()> task)
{
    static std::mutex mutex; // guards kept
    static auto* const kept = new std::vector<std::function<void()>>;
    const std::lock_guard lock(mutex);
    kept->push_back(std::move(task));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(applicationDidStart)

bool isMainThread()
{
    const std::lock_guard lock(applicationMutex);
    return runningApplication && QThread::currentThread() == runningApplication->thread();
}

void dispatchToMain(std::function<void()> task)
{
    {
        const std::lock_guard lock(applicationMutex);
        if (runningApplication) {
            QMetaObject::invokeMethod(runningApplication, std::move(task), Qt::QueuedConnection);
            return;
        }
    }
    keepUntilTheProcessEnds(std::move(task));
}

void dispatchToMainAfter(std::chrono::milliseconds delay, std::function<void()> task)
{
    const auto deadline = std::chrono::steady_clock::now() + delay;
    // Runs on the main thread, in the application's main loop.
    dispatchToMain([deadline, task = std::move(task)] {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        QTimer::singleShot(std::max(remaining, std::chrono::milliseconds(0)), Qt::PreciseTimer,
            QCoreApplication::instance(), task);
    });
}

bool ResumeOnQueue::await_ready() const noexcept
{
    return queue.isCurrent();
}

void ResumeOnQueue::await_suspend(std::coroutine_handle<> handle) const
{
    queue.async([handle] { handle.resume(); });
}

void ResumeInBackground::await_suspend(std::coroutine_handle<> handle) const
{
    QThreadPool::globalInstance()->start([handle] { handle.resume(); });
}

} // namespace tarnvik::util
