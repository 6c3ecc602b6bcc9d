#include "Util/SerialQueue.h"

#include "Util/Error.h"
#include "tests/support/QtPrinters.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <semaphore>
#include <vector>

using namespace tarnvik;
using namespace std::chrono_literals;

TEST(SerialQueueTest, RunsTasksOneAtATimeInOrderOnItsLabelledThread)
{
    std::vector<int> order;
    QString threadName;
    std::atomic<int> running = 0;
    bool overlapped = false;
    {
        util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
        for (int i = 0; i < 100; ++i) {
            queue.async([&, i] {
                overlapped |= running.fetch_add(1) != 0;
                order.push_back(i);
                threadName = QThread::currentThread()->objectName();
                running.fetch_sub(1);
            });
        }
    } // the destructor runs what was queued, then joins

    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(threadName, QStringLiteral("com.tarnvik.desktop.test"));
}

TEST(SerialQueueTest, SyncReturnsTheResultAndRethrows)
{
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));

    EXPECT_EQ(queue.sync([] { return 41 + 1; }), 42);
    EXPECT_TRUE(queue.sync([&] { return queue.isCurrent(); }));
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_THROW(
        queue.sync([]() -> int { throw util::Error(QStringLiteral("configuration failed")); }), util::Error);
}

TEST(SerialQueueTest, SyncFromItsOwnTaskRunsAtOnceInsteadOfDeadlocking)
{
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));

    const int result = queue.sync([&] { return queue.sync([] { return 7; }) * 6; });

    EXPECT_EQ(result, 42);
}

TEST(SerialQueueTest, AsyncAfterWaitsForItsDelayAndKeepsOrderWithLaterTasks)
{
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
    std::binary_semaphore done(0);
    std::mutex mutex;
    std::vector<QString> events;
    const auto started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration delayedAfter {};

    queue.asyncAfter(100ms, [&] {
        delayedAfter = std::chrono::steady_clock::now() - started;
        std::lock_guard lock(mutex);
        events.push_back(QStringLiteral("delayed"));
        done.release();
    });
    queue.async([&] {
        std::lock_guard lock(mutex);
        events.push_back(QStringLiteral("immediate"));
    });

    ASSERT_TRUE(done.try_acquire_for(5s));
    EXPECT_GE(delayedAfter, 100ms);
    std::lock_guard lock(mutex);
    EXPECT_EQ(events, (std::vector<QString> {QStringLiteral("immediate"), QStringLiteral("delayed")}));
}

TEST(SerialQueueTest, DropsDelayedTasksThatAreNotDueWhenDestroyed)
{
    std::atomic<bool> ran = false;
    {
        util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
        queue.asyncAfter(10s, [&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(SerialQueueTest, ATaskThatThrowsDoesNotStopTheQueue)
{
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));

    queue.async([] { throw util::Error(QStringLiteral("a broken task")); });

    EXPECT_EQ(queue.sync([] { return 1; }), 1);
}
