#pragma once

#include <QObject>

#include <chrono>
#include <functional>

namespace tarnvik::util {

// Runs work on the main thread after a delay. Code that waits (debounces, countdowns, activation
// steps) takes a Scheduler so that tests can drive time by hand.
class Scheduler {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Scheduler() = default;

    virtual Clock::time_point now() const = 0;

    // Runs the task after the delay, unless `context` has been destroyed by then.
    virtual void schedule(
        std::chrono::milliseconds delay, const QObject* context, std::function<void()> task) = 0;
};

// The real clock and Qt timers on the main thread's event loop.
class MainThreadScheduler final : public Scheduler {
public:
    Clock::time_point now() const override;
    void schedule(
        std::chrono::milliseconds delay, const QObject* context, std::function<void()> task) override;

    // The process's instance.
    static MainThreadScheduler& shared();
};

} // namespace tarnvik::util
