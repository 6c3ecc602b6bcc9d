#include "Util/Scheduler.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>
#include <memory>

using namespace tarnvik;
using namespace std::chrono_literals;

TEST(SchedulerTest, TheMainThreadSchedulerRunsTasksAfterTheirDelay)
{
    util::MainThreadScheduler& scheduler = util::MainThreadScheduler::shared();
    QObject context;
    const auto start = scheduler.now();
    util::Scheduler::Clock::time_point ranAt {};

    scheduler.schedule(50ms, &context, [&] { ranAt = scheduler.now(); });
    const auto task = [&]() -> QCoro::Task<> {
        while (ranAt == util::Scheduler::Clock::time_point {})
            co_await QCoro::sleepFor(5ms);
    };
    tarnvik::testing::runTask(task());

    EXPECT_GE(ranAt - start, 50ms);
}

TEST(SchedulerTest, TheManualSchedulerRunsDueTasksInOrderAtTheirTime)
{
    tarnvik::testing::ManualScheduler scheduler;
    QStringList events;
    const auto start = scheduler.now();
    auto context = std::make_unique<QObject>();

    scheduler.schedule(100ms, nullptr, [&] { events.append(QStringLiteral("regular after 0.1 s")); });
    scheduler.schedule(0ms, nullptr, [&] { events.append(QStringLiteral("prohibited")); });
    scheduler.schedule(
        100ms, context.get(), [&] { events.append(QStringLiteral("dropped with its context")); });
    scheduler.schedule(300ms, nullptr,
        [&] { events.append(QStringLiteral("at %1 ms").arg((scheduler.now() - start) / 1ms)); });
    context.reset();

    scheduler.advance(99ms);
    EXPECT_EQ(events, QStringList({"prohibited"}));
    EXPECT_EQ(scheduler.pendingDelays(), (QList<std::chrono::milliseconds> {1ms, 1ms, 201ms}));

    scheduler.advance(1s);
    EXPECT_EQ(events, QStringList({"prohibited", "regular after 0.1 s", "at 300 ms"}));
    EXPECT_EQ(scheduler.pendingCount(), 0);
}
