#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace tarnvik::util {

class SerialQueue;

// True on the thread that made the QCoreApplication.
bool isMainThread();

// Queues a task on the main thread's event loop; it runs after the current event, also when
// called from the main thread. Needs a QCoreApplication.
void dispatchToMain(std::function<void()> task);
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

// Runs the work as a task of the queue, then continues the awaiting coroutine on the main thread with
// its result; an exception of the work is rethrown there. The work runs to its end even when the
// object that started it is gone meanwhile, so it holds copies, never members of that object.
//
// Hand it a named lambda (`co_await runOnQueue(queue, std::move(work))`): g++ 12 destroys a lambda
// made inside a co_await expression twice.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> runOnQueue(SerialQueue& queue, Work work)
{
    using Result = std::invoke_result_t<Work>;
    co_await resumeOn(queue);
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

} // namespace tarnvik::util
