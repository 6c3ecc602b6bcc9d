#include "Util/NamedThread.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <pthread.h>
#include <string>
#include <utility>

using namespace tarnvik;

TEST(NamedThreadTest, RunsItsBodyOnAThreadOfItsNameAndItsReleaseWaitsForTheEnd)
{
    std::string name;
    std::atomic<bool> ended = false;
    {
        util::NamedThread thread("movie-writer", [&] {
            char buffer[16] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            name = buffer;
            ended = true;
        });
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(name, "movie-writer");
}

TEST(NamedThreadTest, AThreadWhoseBodyReleasesItsOwnerEndsOnItsOwn)
{
    // The owner's last reference lives in the body, as a writer's core does while its thread runs.
    struct Owner {
        util::NamedThread thread;
    };
    auto owner = std::make_shared<Owner>();
    std::shared_ptr<Owner> handedOver;
    std::promise<void> go;
    std::promise<void> released;
    owner->thread = util::NamedThread("owner-thread", [&handedOver, &released, go = go.get_future().share()] {
        go.wait();
        std::shared_ptr<Owner> self = std::move(handedOver);
        self.reset(); // the owner goes here, on its own thread: no join of itself, no deadlock
        released.set_value();
    });
    handedOver = std::move(owner);
    go.set_value();
    EXPECT_EQ(released.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(NamedThreadTest, TakingAnotherThreadWaitsForTheOneHeldBefore)
{
    std::atomic<int> ended = 0;
    util::NamedThread thread("first", [&] { ended += 1; });
    thread = util::NamedThread("second", [&] { ended += 10; });
    EXPECT_GE(ended.load(), 1);
    thread.waitForEnd();
    EXPECT_EQ(ended.load(), 11);
    thread.waitForEnd(); // nothing runs: at once
}
