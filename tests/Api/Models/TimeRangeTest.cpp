// Time-range arithmetic on a video's timeline, and the conversions between milliseconds and seconds.
#include "Api/Models/TimeRange.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tarnvik::api;

namespace {

// The qint64 extremes, used to check that the arithmetic saturates instead of overflowing.
constexpr qint64 maxMs = std::numeric_limits<qint64>::max();
constexpr qint64 minMs = std::numeric_limits<qint64>::min();

} // namespace

TEST(TimeRangeTest, RelatesTwoRangesByTheEarlierStart)
{
    // Each row: receiver, argument, then what the receiver's operations answer for the argument.
    struct Row {
        TimeRange receiver;
        TimeRange argument;
        qint64 intersection;
        bool adjacent;
        bool overlapping;
        std::optional<TimeRange> merged; // none: merging fails
    };
    // Each pair is judged by its earlier range. On equal starts the argument counts as the earlier
    // one, so 0-0 with 0-10 does not touch, because 0-10 ends at 10, not 0, while 0-10 with 0-0
    // touches and merges to 0-10. A zero-length range inside another, 5-5 in 0-10, shares no
    // length and touches no end, so it cannot merge. For the full span set against the span one
    // shorter, the exact shared length is past the qint64 range, so the answer is maxMs.
    const Row rows[] = {
        {{0, 10}, {10, 20}, 0, true, false, TimeRange {0, 20}}, // touching
        {{10, 20}, {0, 10}, 0, true, false, TimeRange {0, 20}},
        {{0, 10}, {5, 5}, 0, false, false, std::nullopt}, // a zero-length range inside
        {{0, 0}, {0, 10}, 0, false, false, std::nullopt}, // equal starts: 0-10 is the earlier range
        {{0, 10}, {0, 0}, 0, true, false, TimeRange {0, 10}}, // equal starts: 0-0 is the earlier range
        {{0, 100}, {10, 20}, 10, false, true, TimeRange {0, 100}},
        {{0, 50}, {20, 80}, 30, false, true, TimeRange {0, 80}},
        {{5, 5}, {5, 5}, 0, true, false, TimeRange {5, 5}},
        {{0, 10}, {20, 30}, 0, false, false, std::nullopt},
        {{20, 30}, {0, 10}, 0, false, false, std::nullopt},
        // Beyond the 64-bit range the intersection saturates instead of overflowing.
        {{minMs, maxMs}, {minMs + 1, maxMs}, maxMs, false, true, TimeRange {minMs, maxMs}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.receiver.debugDescription().toStdString() + " with "
            + row.argument.debugDescription().toStdString());
        // intersection is the shared length, so 0-50 and 20-80 share 20 to 50, which is 30.
        EXPECT_EQ(row.receiver.intersection(row.argument), row.intersection);
        EXPECT_EQ(row.receiver.isAdjacent(row.argument), row.adjacent);
        EXPECT_EQ(row.receiver.overlaps(row.argument), row.overlapping);
        EXPECT_EQ(row.receiver.isAdjacentToOrOverlapping(row.argument), row.adjacent || row.overlapping);
        if (row.merged) {
            EXPECT_EQ(row.receiver.merging(row.argument), *row.merged);
        } else {
            // merging throws TimeRangeError for a pair that neither touches nor overlaps, and the
            // row fails if it returns.
            try {
                (void)row.receiver.merging(row.argument);
                ADD_FAILURE() << "merging must fail";
            } catch (const TimeRangeError& error) {
                EXPECT_EQ(error.kind(), TimeRangeErrorKind::cantMergeNonIntersectingRanges);
            }
        }
    }
}

TEST(TimeRangeTest, TellsItsOwnShape)
{
    struct Row {
        TimeRange range;
        bool empty;
        bool invalid;
        qint64 duration;
        const char* description;
    };
    // isEmpty holds only for 0-0, not for 5000-5000 although that lasts 0 ms. isInvalid holds when
    // the end precedes the start. duration is end minus start and may be negative, so 5000-3000
    // gives -2000, and it clamps to the qint64 limits at the extremes.
    const Row rows[] = {
        {{0, 0}, true, false, 0, "0 \u2014 0"},
        {{5000, 5000}, false, false, 0, "5000 \u2014 5000"},
        {{5000, 3000}, false, true, -2000, "5000 \u2014 3000"},
        {{1500, 4200}, false, false, 2700, "1500 \u2014 4200"},
        {{minMs, maxMs}, false, false, maxMs, nullptr}, // saturated, not overflowed
        {{maxMs, minMs}, false, true, minMs, nullptr},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.range.isEmpty(), row.empty);
        EXPECT_EQ(row.range.isInvalid(), row.invalid);
        EXPECT_EQ(row.range.duration(), row.duration);
        if (row.description) {
            EXPECT_EQ(row.range.debugDescription(), QString::fromUtf8(row.description));
        }
    }
    // empty and zero are the same 0-0 range.
    EXPECT_EQ(TimeRange::empty, TimeRange::zero);
    EXPECT_EQ(TimeRange::empty, (TimeRange {0, 0}));
    EXPECT_EQ(qHash(TimeRange {1, 2}, 9), qHash(TimeRange {1, 2}, 9));
    // The hash depends on the order of start and end.
    EXPECT_NE(qHash(TimeRange {1, 2}), qHash(TimeRange {2, 1}));
    // isEarlier compares the starts strictly, so equal starts answer false.
    EXPECT_TRUE((TimeRange {1, 9}).isEarlier(TimeRange {2, 3}));
    EXPECT_FALSE((TimeRange {2, 9}).isEarlier(TimeRange {2, 3}));
}

TEST(TimeRangeTest, ContainsMillisecondsAndTruncatedSeconds)
{
    // contains includes both ends. containsSeconds first turns seconds into whole milliseconds by
    // dropping the fraction, so 2.001 s is 2001 ms, past the end, and 0.9999 s is 999 ms, before
    // the start.
    const TimeRange range {1000, 2000};
    EXPECT_TRUE(range.contains(1000));
    EXPECT_TRUE(range.contains(2000));
    EXPECT_FALSE(range.contains(2001));
    EXPECT_TRUE(range.containsSeconds(2.0));
    EXPECT_FALSE(range.containsSeconds(2.001));
    EXPECT_FALSE(range.containsSeconds(0.9999)); // 999 ms
    EXPECT_DOUBLE_EQ(range.startInterval(), 1.0);
    EXPECT_DOUBLE_EQ(range.endInterval(), 2.0);
}

TEST(TimeRangeTest, ConvertsBetweenMillisecondsAndSecondsWithoutUndefinedResults)
{
    EXPECT_DOUBLE_EQ(asSeconds(20), 0.02);
    struct Row {
        double seconds;
        qint64 milliseconds;
    };
    // asMilliseconds drops the fraction toward zero, so -0.0005 s is 0 ms and -1.5 s is -1500 ms.
    // NaN gives 0, and infinities and values past the qint64 range clamp to its limits.
    const Row rows[] = {
        {1.0009, 1000}, {-0.0005, 0}, {-1.5, -1500}, {1.001, 1000}, // 1.001 * 1000 is 1000.9999999999999
        {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), maxMs},
        {-std::numeric_limits<double>::infinity(), minMs}, {1e300, maxMs}, {-1e300, minMs},
        {9223372036854775.807, maxMs}, // rounds up to 2^63 ms, the first value beyond the range
        {-9223372036854775.808, minMs}, // exactly the lowest value
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(asMilliseconds(row.seconds), row.milliseconds);
    }
    EXPECT_TRUE((TimeRange {0, 10}).containsSeconds(std::nan(""))); // NaN counts as 0 ms
    EXPECT_FALSE((TimeRange {0, 10}).containsSeconds(std::numeric_limits<double>::infinity()));
}
