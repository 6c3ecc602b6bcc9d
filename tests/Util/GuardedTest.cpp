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
    EXPECT_EQ(releasedCount, 1);
}
