/*
 * Records each engine report in the order it came and notes whether every report arrived on the
 * main thread. eventually polls a condition every 10 ms from a coroutine, so the event loop runs
 * between checks.
 */
#include "tests/support/Recording/EngineEvents.h"

#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Util/MainThread.h"

#include <QCoro/QCoroTimer>

namespace tarnvik::testing {

void EngineEvents::recordingDidStart()
{
    allOnMainThread &= util::isMainThread();
    events << QStringLiteral("start");
    // If the engine is already gone, the start time stays unset.
    if (const auto running = engine.lock())
        startTimeWhenStarted = running->recordingStartTime();
}

void EngineEvents::recordingDidFinish(const QUrl& url)
{
    allOnMainThread &= util::isMainThread();
    events << QStringLiteral("finish");
    finishedUrl = url;
}

void EngineEvents::recordingDidFail(const app::ScreenRecorderEngineError& error)
{
    allOnMainThread &= util::isMainThread();
    events << QStringLiteral("fail");
    failure = error;
}

QCoro::Task<bool> eventually(std::function<bool()> condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The deadline is checked only after the condition fails, so a condition that holds is
        // reported true even when the deadline has passed.
        if (std::chrono::steady_clock::now() > deadline)
            co_return false;
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    }
    co_return true;
}

} // namespace tarnvik::testing
