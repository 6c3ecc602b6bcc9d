#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace tarnvik::util {

class SerialQueue;

// True on the thread that made the QCoreApplication, while it exists.
bool isMainThread();

// Queues a task on the main thread's event loop; it runs after the current event, also when called from
// the main thread. Never throws, so a destructor may hand work on with it.
//
// Without an application object (before it is made, or once it has begun to end: after the program's
// main loop, as the process ends) no thread runs main-thread work any more. Such a task is kept, neither
// run nor destroyed, until the process ends: it must not run on another thread against main-thread
// objects, and what it holds may only be let go of on the main thread (a main-thread object, or an
// engine's last reference, whose end would run on the very queue it has to stop and hand main-thread
// work on again).
void dispatchToMain(std::function<void()> task);
// As above, but dropped when `context`, an object of the main thread, is gone before the task's turn.
// Where the object may go while another thread dispatches, that thread passes a QPointer taken on the
// main thread.
template <typename Context>
void dispatchToMain(QPointer<Context> context, std::function<void()> task)
{
    dispatchToMain([context = std::move(context), task = std::move(task)] {
        if (context)
            task();
    });
}
inline void dispatchToMain(const QObject* context, std::function<void()> task)
{
    dispatchToMain(QPointer<const QObject>(context), std::move(task));
}
void dispatchToMainAfter(std::chrono::milliseconds delay, std::function<void()> task);

// `co_await resumeOnMain();` continues the coroutine on the main thread (at once when already there).
struct ResumeOnMain {
    bool await_ready() const noexcept { return isMainThread(); }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        dispatchToMain([handle] { handle.resume(); });
    }
    void await_resume() const noexcept { }
};
inline ResumeOnMain resumeOnMain()
{
    return {};
}

// `co_await resumeOn(queue);` continues the coroutine as a task of the queue (at once when already there).
struct ResumeOnQueue {
    SerialQueue& queue;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept { }
};
inline ResumeOnQueue resumeOn(SerialQueue& queue)
{
    return {queue};
}

// `co_await resumeInBackground();` continues the coroutine on a thread of the application's thread
// pool, for work that needs no order of its own.
struct ResumeInBackground {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept { }
};

namespace detail {

template <typename ToWorker, typename Work>
QCoro::Task<std::invoke_result_t<Work>> runThenResumeOnMain(ToWorker toWorker, Work work)
{
    using Result = std::invoke_result_t<Work>;
    co_await toWorker;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
    try {
        if constexpr (std::is_void_v<Result>) {
            work();
            result = true;
        } else {
            result.emplace(work());
        }
    } catch (...) {
        error = std::current_exception();
    }
    co_await resumeOnMain();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*result);
}

} // namespace detail

// Runs the work as a task of the queue (runOnQueue) or on the application's thread pool
// (runInBackground), then continues the awaiting coroutine on the main thread with its result; an
// exception of the work is rethrown there. The work runs to its end even when the object that
// started it is gone meanwhile, so it holds copies, never members of that object.
//
// Hand them a named lambda (`co_await runOnQueue(queue, std::move(work))`): g++ 12 destroys a lambda
// made inside a co_await expression twice.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> runOnQueue(SerialQueue& queue, Work work)
{
    return detail::runThenResumeOnMain(resumeOn(queue), std::move(work));
}

template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> runInBackground(Work work)
{
    return detail::runThenResumeOnMain(ResumeInBackground {}, std::move(work));
}

} // namespace tarnvik::util
