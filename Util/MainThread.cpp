#include "Util/MainThread.h"

#include "Util/Error.h"
#include "Util/SerialQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace tarnvik::util {

namespace {

QCoreApplication& application()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return *app;
    throw Error(QStringLiteral("no application object: the main thread has no event loop to run tasks on"));
}

} // namespace

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void dispatchToMain(std::function<void()> task)
{
    QMetaObject::invokeMethod(&application(), std::move(task), Qt::QueuedConnection);
}

void dispatchToMainAfter(std::chrono::milliseconds delay, std::function<void()> task)
{
    const auto deadline = std::chrono::steady_clock::now() + delay;
    dispatchToMain([deadline, task = std::move(task)] {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        QTimer::singleShot(
            std::max(remaining, std::chrono::milliseconds(0)), Qt::PreciseTimer, &application(), task);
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
