#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace tarnvik::testing {

namespace detail {

// How an event loop turned while a task ran: a ticker asked it to turn every `tickInterval`.
struct LoopTurns {
    std::chrono::milliseconds tickInterval {5};
    std::chrono::milliseconds waited {0}; // from the start to the end of the wait
    // Of that, the time the loop's thread was ready to run but waited for a CPU (a busy machine); absent
    // where the kernel does not tell (/proc/thread-self/schedstat).
    std::optional<std::chrono::milliseconds> waitedForCpu;
    int ticks = 0;

    // The time the loop could have turned in: the wait less its waits for a CPU.
    std::chrono::milliseconds couldTurn() const
    {
        return waited - waitedForCpu.value_or(std::chrono::milliseconds(0));
    }
    // A loop that turned on time ticks about once per interval; a blocked one (its thread asleep in a
    // call that does not return, or busy in one) barely at all. A thread that waits for a CPU turns
    // nothing meanwhile, however well it works: that time does not count. Stopped turning: over a long
    // time it could have turned in (100 intervals), fewer than a tenth of the ticks it should have.
    bool stoppedTurning() const;
};

// Turns the calling thread's event loop (the main one, in tests) until `isDone` or the timeout. A
// timeout ends the test program, as the unfinished coroutine still refers to the caller's frame; a
// loop that stopped turning while it waited (something blocked the thread) fails the test. Returns
// how it turned.
LoopTurns runEventLoopUntil(const std::function<bool()>& isDone, std::chrono::milliseconds timeout);

} // namespace detail

// Runs a coroutine task to its end on the main event loop and returns its result; its exception is
// rethrown here. A test of async code awaits through this, never by blocking the main thread.
template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    auto waiter = [&](QCoro::Task<T> awaited) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(awaited);
                result = true;
            } else {
                result = co_await std::move(awaited);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    QCoro::Task<> running = waiter(std::move(task));
    detail::runEventLoopUntil([&] { return done; }, timeout);
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Turns the main event loop until the condition holds or the timeout has passed; true when it holds.
// For what other threads or processes bring about and the main thread hears of.
bool waitUntil(
    const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5));

} // namespace tarnvik::testing
