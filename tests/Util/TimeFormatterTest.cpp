/*
 * Checks both time formats against one table. Recording durations always pad minutes to two
 * digits; video times do not. Both show hours only from 3600 seconds on.
 */
#include "Util/TimeFormatter.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tarnvik;

TEST(TimeFormatterTest, FormatsRecordingAndVideoTimes)
{
    struct Case {
        double seconds;
        const char* recording;
        const char* video;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut, not rounded (5.9 expects 5 seconds). Negative and NaN inputs expect zero.
    // Hours do not wrap at a day, so 90000 seconds expects 25:00:00.
    const Case cases[] = {
        {0, "00:00", "0:00"},
        {5, "00:05", "0:05"},
        {5.9, "00:05", "0:05"},
        {59, "00:59", "0:59"},
        {60, "01:00", "1:00"},
        {65, "01:05", "1:05"},
        {600, "10:00", "10:00"},
        {3599, "59:59", "59:59"},
        {3600, "01:00:00", "1:00:00"},
        {3725, "01:02:05", "1:02:05"},
        {36000, "10:00:00", "10:00:00"},
        {90000, "25:00:00", "25:00:00"},
        {-3, "00:00", "0:00"},
        {nan, "00:00", "0:00"},
    };
    for (const Case& c : cases) {
        // Labels each failure with the case's seconds, since every case runs inside one test.
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(util::TimeFormatter::recordingDuration(c.seconds), QString::fromLatin1(c.recording));
        EXPECT_EQ(util::VideoTimeFormatStyle().format(c.seconds), QString::fromLatin1(c.video));
    }
}
