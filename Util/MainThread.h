#pragma once

#include <chrono>
#include <coroutine>
#include <functional>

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

} // namespace tarnvik::util
