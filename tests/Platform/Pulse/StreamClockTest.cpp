#include "Platform/Pulse/StreamClock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace tarnvik::platform;

namespace {

constexpr int streamRate = 48000;
constexpr std::int64_t blockFrames = 480;
constexpr std::int64_t startUs = 5'000'000'000;

// How far the times given part from the truth (µs), block by block, for blocks that come every 10 ms
// of the stream's own clock, which runs `speed` times as fast as MediaClock; `lateness` says how much
// later than the truth the reader measured block k, and `lost` whether the server lost it.
struct Reading {
    double speed = 1.0;
    std::function<std::int64_t(int block)> lateness = [](int) { return 1'000; };
    std::function<bool(int block)> lost = [](int) { return false; };
};

std::vector<double> errors(const Reading& run, int blocks)
{
    StreamClock clock(streamRate);
    std::vector<double> errors;
    for (int block = 0; block < blocks; ++block) {
        if (run.lost(block))
            continue;
        const double truthUs = double(startUs) + block * 10'000.0 / run.speed;
        const std::int64_t given = clock.place(blockFrames, std::int64_t(truthUs) + run.lateness(block));
        errors.push_back(double(given) - truthUs);
    }
    return errors;
}

double largestAfter(const std::vector<double>& errors, std::size_t first)
{
    double largest = 0;
    for (std::size_t i = first; i < errors.size(); ++i)
        largest = std::max(largest, std::abs(errors[i]));
    return largest;
}

} // namespace

TEST(StreamClockTest, ReadingsHeldUpNowAndThenDoNotPushTheTimesLater)
{
    // A busy machine: most readings come a millisecond late, one in twenty up to 80 ms late.
    std::mt19937 random(7);
    Reading run;
    run.lateness = [&](int) {
        return std::uniform_int_distribution<int>(0, 19)(random) == 0
            ? std::uniform_int_distribution<std::int64_t>(41'000, 80'000)(random)
            : 1'000;
    };
    const std::vector<double> given = errors(run, 60'000); // ten minutes
    EXPECT_LT(largestAfter(given, 0), 3'000);
    EXPECT_LT(std::abs(given.back()), 3'000) << "no lateness builds up";
}

TEST(StreamClockTest, ABusyMinuteWithAReadingOnTimeOnlyNowAndThenDoesNotMoveTheTimes)
{
    // For a minute every reading comes 10 to 30 ms late, but for one every four seconds.
    std::mt19937 random(11);
    Reading run;
    run.lateness = [&](int block) {
        if (block < 1000 || block >= 7000 || block % 400 == 0)
            return std::int64_t(1'000);
        return std::uniform_int_distribution<std::int64_t>(10'000, 30'000)(random);
    };
    EXPECT_LT(largestAfter(errors(run, 8000), 0), 3'000);
}

TEST(StreamClockTest, FollowsADeviceWhoseClockRunsALittleFastOrSlow)
{
    for (const double speed : {1.0005, 0.9995}) {
        SCOPED_TRACE(speed);
        Reading run;
        run.speed = speed;
        // Ten minutes: counting alone would be 300 ms off by the end. A slow clock is followed some seconds
        // behind (the least lateness is the oldest), so by a few milliseconds.
        EXPECT_LT(largestAfter(errors(run, 60'000), 0), 6'000);
    }
}

TEST(StreamClockTest, AStretchTheServerLostIsSetAgainOnceTheBreakIsSure)
{
    Reading run;
    run.lost = [](int block) { return block >= 1000 && block < 1020; }; // 200 ms
    const std::vector<double> given = errors(run, 2000);
    // Blocks after the loss are placed 200 ms early until the break is sure (a stretch, 2 s), then right.
    EXPECT_LT(largestAfter(given, 1000 + 200 + 1), 2'000);
}

TEST(StreamClockTest, AReaderHeldUpForLessThanAStretchIsNoBreak)
{
    // 300 ms without a reading, then what the server kept comes at once, every reading late.
    Reading run;
    run.lateness = [](int block) {
        return block >= 1000 && block < 1030 ? std::int64_t((1030 - block) * 10'000) : std::int64_t(1'000);
    };
    EXPECT_LT(largestAfter(errors(run, 2000), 0), 3'000);
}

TEST(StreamClockTest, AFirstReadingThatCameLateIsTakenUpWithinTheFirstSecond)
{
    // The count starts at the first reading, which the reader measured late; the rest come on time.
    struct Case {
        std::int64_t firstLatenessUs;
        std::size_t rightFromBlock; // a break (beyond 40 ms) is set at once, less by the first stretch's end
    };
    for (const Case& each : {Case {80'000, 1}, Case {30'000, 101}, Case {5'000, 101}}) {
        SCOPED_TRACE(each.firstLatenessUs);
        Reading run;
        run.lateness = [&](int block) { return block == 0 ? each.firstLatenessUs : 1'000; };
        const std::vector<double> given = errors(run, 3000);
        EXPECT_GT(given.front(), double(each.firstLatenessUs) - 1'000);
        EXPECT_LT(largestAfter(given, each.rightFromBlock), 2'000);
    }
}
