/*
 * Tests Guarded, which holds a value behind a lock that can only be reached through lock(), and
 * UniqueHandle, which owns a pointer released by a given function.
 */
#include "Util/Guarded.h"

#include "Util/UniqueHandle.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace tarnvik;

TEST(GuardedTest, SerialisesEveryAccess)
{
    struct Counters {
        int first = 0;
        int second = 0;
    };
    util::Guarded<Counters> counters;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // Both fields change under one lock, so second always matches first. Four threads
                // of 10000 increments each give 40000.
                auto locked = counters.lock();
                ++locked->first;
                locked->second = locked->first;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    auto locked = counters.lock();
    EXPECT_EQ(locked->first, 40000);
    EXPECT_EQ(locked->second, 40000);
}

TEST(GuardedTest, AWaitGivesTheLockUpUntilTheValueIsReady)
{
    util::Guarded<std::vector<int>> queue;
    std::condition_variable queued;
    std::thread producer([&] {
        for (int i = 1; i <= 3; ++i) {
            // The temporary lock is released at the end of this statement, before notifying, so
            // the woken waiter can take it.
            queue.lock()->push_back(i);
            queued.notify_one();
        }
    });

    auto locked = queue.lock();
    // wait releases the lock while blocked and rechecks the predicate against the guarded value
    // each time it wakes.
    locked.wait(queued, [](const std::vector<int>& items) { return items.size() == 3; });
    EXPECT_EQ(*locked, std::vector<int>({1, 2, 3}));
    producer.join();
}

namespace {

int releasedCount = 0;
void release(int* handle)
{
    ++releasedCount;
    delete handle;
}

} // namespace

TEST(UniqueHandleTest, ReleasesOnceWithTheLibrarysFunction)
{
    releasedCount = 0;
    {
        util::UniqueHandle<int, release> handle(new int(7));
        util::UniqueHandle<int, release> empty;
        util::UniqueHandle<int, release> moved = std::move(handle);
        EXPECT_EQ(*moved, 7);
    }
    // The moved-from handle and the empty handle release nothing, so the single count comes from
    // moved alone.
    EXPECT_EQ(releasedCount, 1);
}
