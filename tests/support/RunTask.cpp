#include "tests/support/RunTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace tarnvik::testing::detail {

namespace {

// The calling thread's time waiting on a run queue so far: the second field of its schedstat, in ns.
std::optional<std::chrono::nanoseconds> cpuWaitOfThisThread()
{
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return std::nullopt;
    unsigned long long runNs = 0;
    unsigned long long waitNs = 0;
    const int read = std::fscanf(file, "%llu %llu", &runNs, &waitNs);
    std::fclose(file);
    if (read != 2)
        return std::nullopt;
    return std::chrono::nanoseconds(waitNs);
}

} // namespace

bool LoopTurns::stoppedTurning() const
{
    const auto available = couldTurn();
    return available > 100 * tickInterval && ticks < available / tickInterval / 10;
}

LoopTurns runEventLoopUntil(const std::function<bool()>& isDone, std::chrono::milliseconds timeout)
{
    LoopTurns turns;
    QTimer ticker;
    ticker.setInterval(turns.tickInterval);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns.ticks; });
    ticker.start();

    // Read outside the wall-clock span: reading is a system call, after which a thread on a crowded CPU
    // may wait long for its turn. Within the span, a wait counted into the first reading would look like
    // time the loop could have turned in; outside, a wait of the readings' own only counts as a wait for
    // a CPU beside the loop's.
    const auto cpuWaitAtStart = cpuWaitOfThisThread();
    QElapsedTimer elapsed;
    elapsed.start();
    // The ticker wakes the wait; processEvents() with a time limit would not wait at all but spin.
    while (!isDone() && std::chrono::milliseconds(elapsed.elapsed()) < timeout)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    if (!isDone()) {
        std::fprintf(stderr, "runTask: the task did not finish within %lld ms\n", (long long)timeout.count());
        std::fflush(stderr);
        std::abort();
    }
    turns.waited = std::chrono::milliseconds(elapsed.elapsed());
    const auto cpuWaitAtEnd = cpuWaitOfThisThread();
    if (cpuWaitAtStart && cpuWaitAtEnd) {
        turns.waitedForCpu = std::min(turns.waited,
            std::chrono::duration_cast<std::chrono::milliseconds>(*cpuWaitAtEnd - *cpuWaitAtStart));
    }
    EXPECT_FALSE(turns.stoppedTurning())
        << "the main event loop stopped turning while the task ran: " << turns.ticks << " ticks of "
        << turns.tickInterval.count() << " ms in " << turns.waited.count() << " ms, "
        << (turns.waitedForCpu ? std::to_string(turns.waitedForCpu->count()) + " ms of them waiting for a CPU"
                               : std::string("its waits for a CPU unknown"))
        << "; a loop that turns ticks at least " << turns.couldTurn() / turns.tickInterval / 10 << " times";
    return turns;
}

} // namespace tarnvik::testing::detail

namespace tarnvik::testing {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // Wakes the wait at least this often, for a condition another thread makes true without an event.
    QTimer wake;
    wake.start(10);
    QElapsedTimer waited;
    waited.start();
    while (!condition() && std::chrono::milliseconds(waited.elapsed()) < timeout)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

} // namespace tarnvik::testing
