// The test support's runTask(): it turns the main event loop while a task runs, and fails the test when
// the loop stopped turning (the main thread blocked), but not when the loop only waited for a CPU on a
// machine busy with other work.
#include "tests/support/RunTask.h"

#include <QCoro/QCoroTimer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <ctime>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <iostream>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using tarnvik::testing::runTask;
using tarnvik::testing::detail::LoopTurns;
using tarnvik::testing::detail::runEventLoopUntil;

namespace {

QCoro::Task<int> answerSoon()
{
    co_await QCoro::sleepFor(20ms);
    co_return 42;
}

// A task that, once the main loop has resumed it, sleeps in a call on the main thread: a wait for a lock
// or a reply there. The stall is the task's own, so it falls inside the loop's wait however late a busy
// machine lets the loop begin (a stall queued beside the task may come after the task is done).
void runATaskWhileTheMainThreadSleeps()
{
    runTask([]() -> QCoro::Task<> {
        co_await QCoro::sleepFor(10ms);
        std::this_thread::sleep_for(1500ms);
    }());
}

std::chrono::nanoseconds threadCpuTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The same, with the main thread busy in a long computation instead: a second of its own CPU time, which
// a busy machine may stretch over many seconds of waits for a CPU but never shortens.
void runATaskWhileTheMainThreadComputes()
{
    runTask(
        []() -> QCoro::Task<> {
            co_await QCoro::sleepFor(10ms);
            const auto start = threadCpuTime();
            std::atomic<unsigned> sink = 0;
            while (threadCpuTime() - start < 1s)
                sink = sink + 1;
        }(),
        120s);
}

void pinToCpu(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

} // namespace

TEST(RunTaskTest, GivesTheTasksResult)
{
    EXPECT_EQ(runTask(answerSoon()), 42);
}

TEST(RunTaskTest, AMainThreadThatSleepsWhileTheTaskRunsFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(runATaskWhileTheMainThreadSleeps(), "the main event loop stopped turning");
}

TEST(RunTaskTest, AMainThreadBusyInOneCallWhileTheTaskRunsFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(runATaskWhileTheMainThreadComputes(), "the main event loop stopped turning");
}

// A loop whose thread is ready to run all along but hardly gets a CPU, as a test's main thread does on
// a machine crowded with other work: it runs for milliseconds in a wait of seconds and ticks too seldom
// for a count of ticks alone. Here its thread takes the lowest class there is (SCHED_IDLE) and shares
// one CPU with four busy threads: it turns only when it gets the CPU, and that is not a loop that
// stopped turning.
TEST(RunTaskTest, ALoopThatOnlyWaitsForACpuPasses)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = CPU_SETSIZE - 1;
    while (cpu > 0 && !CPU_ISSET(cpu, &allowed))
        --cpu;

    std::atomic<bool> stopBusyThreads = false;
    std::vector<std::jthread> busyThreads;
    for (int i = 0; i < 4; ++i) {
        busyThreads.emplace_back([&] {
            pinToCpu(cpu);
            while (!stopBusyThreads.load(std::memory_order_relaxed)) { }
        });
    }
    LoopTurns turns;
    std::unique_ptr<QThread> loop(QThread::create([&] {
        pinToCpu(cpu);
        sched_param lowest {};
        ASSERT_EQ(sched_setscheduler(0, SCHED_IDLE, &lowest), 0);
        // A second and a half of the loop's own: timed from its first look at whether it is done, as
        // the thread may wait long for a CPU before it even gets there.
        QElapsedTimer elapsed;
        turns = runEventLoopUntil(
            [&] {
                if (!elapsed.isValid())
                    elapsed.start();
                return elapsed.elapsed() >= 1500;
            },
            60s);
        stopBusyThreads = true;
    }));
    loop->start();
    const bool ended = loop->wait(QDeadlineTimer(90s));
    stopBusyThreads = true;
    busyThreads.clear();
    ASSERT_TRUE(ended);

    if (!turns.waitedForCpu)
        GTEST_SKIP() << "this kernel does not tell a thread's waits for a CPU (/proc/thread-self/schedstat)";
    std::cout << "The starved loop ticked " << turns.ticks << " times in " << turns.waited.count() << " ms, "
              << turns.waitedForCpu->count() << " ms of them waiting for a CPU (a count of ticks alone asks "
              << turns.waited / turns.tickInterval / 10 << ")\n";
    EXPECT_GE(*turns.waitedForCpu, turns.waited / 2) << "the loop was not held up for want of a CPU";
    EXPECT_FALSE(turns.stoppedTurning());
}

// What counts, in numbers: the loops of the three tests above and a starved one that reached the
// bound of a count of ticks alone.
TEST(RunTaskTest, StoppedTurningCountsOnlyTheTimeTheLoopCouldHaveTurnedIn)
{
    const auto turned = [](std::chrono::milliseconds waited, std::optional<std::chrono::milliseconds> forCpu,
                            int ticks) {
        LoopTurns turns;
        turns.waited = waited;
        turns.waitedForCpu = forCpu;
        turns.ticks = ticks;
        return turns.stoppedTurning();
    };
    EXPECT_TRUE(turned(1500ms, 2ms, 1)) << "asleep in a call";
    EXPECT_TRUE(turned(1500ms, std::nullopt, 1)) << "asleep, where waits for a CPU are unknown";
    EXPECT_TRUE(turned(3000ms, 1500ms, 1)) << "busy in a call, sharing its CPU";
    EXPECT_FALSE(turned(1650ms, 1560ms, 22)) << "starved: ran little, waited for a CPU";
    EXPECT_TRUE(turned(1650ms, std::nullopt, 22)) << "the same where the waits are unknown: ticks alone";
    EXPECT_FALSE(turned(1650ms, 0ms, 40)) << "turning";
    EXPECT_FALSE(turned(400ms, 0ms, 0)) << "too short to tell";
}
