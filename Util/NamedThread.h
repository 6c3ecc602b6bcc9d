#pragma once

#include <functional>
#include <stop_token>
#include <thread>

namespace tarnvik::util {

// A thread of its own for work that lasts as long as its owner (an encoder's loop, a capture, a
// watcher), named so that debuggers and `top` tell it apart. Short hops of work go to runOnQueue or
// runInBackground instead. A body that takes a stop token learns of requestStop() through it.
// Made, moved, stopped and waited for by its owner's thread; the body runs on the new thread.
class NamedThread {
public:
    NamedThread() = default;
    // Starts `body` on a new thread called `name` (the system keeps its first 15 characters).
    NamedThread(const char* name, std::function<void()> body);
    NamedThread(const char* name, std::function<void(std::stop_token)> body);
    NamedThread(NamedThread&&) noexcept = default;
    // Stops and waits for the thread it held before taking the other's.
    NamedThread& operator=(NamedThread&& other) noexcept;
    // Requests the stop and waits for the end.
    ~NamedThread();

    NamedThread(const NamedThread&) = delete;
    NamedThread& operator=(const NamedThread&) = delete;

    bool isRunning() const { return m_thread.joinable(); }
    void requestStop() { m_thread.request_stop(); }
    // Waits for the thread's end; at once when none runs. Called on the thread itself (whose body then
    // let its owner go), it leaves the thread to end on its own.
    void waitForEnd();

private:
    std::jthread m_thread;
};

} // namespace tarnvik::util
