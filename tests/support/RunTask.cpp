#include "tests/support/RunTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tarnvik::testing::detail {

void runEventLoopUntil(const std::function<bool()>& isDone, std::chrono::milliseconds timeout)
{
    constexpr auto tickInterval = std::chrono::milliseconds(5);
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(tickInterval);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();

    QElapsedTimer elapsed;
    elapsed.start();
    while (!isDone() && std::chrono::milliseconds(elapsed.elapsed()) < timeout)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    if (!isDone()) {
        std::fprintf(stderr, "runTask: the task did not finish within %lld ms\n", (long long)timeout.count());
        std::fflush(stderr);
        std::abort();
    }
    // A loop that kept turning ticks about once per interval; a blocked one barely at all. A busy machine
    // holds the loop up for moments, so only a long wait with hardly a tick counts as blocked.
    const auto waited = std::chrono::milliseconds(elapsed.elapsed());
    if (waited > 100 * tickInterval) {
        EXPECT_GE(ticks, waited / tickInterval / 10)
            << "the main event loop stopped turning while the task ran";
    }
}

} // namespace tarnvik::testing::detail

namespace tarnvik::testing {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && std::chrono::milliseconds(waited.elapsed()) < timeout)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return condition();
}

} // namespace tarnvik::testing
