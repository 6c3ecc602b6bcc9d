// The strict RFC 3339 parser every model conversion reads its points in time with.
#include "Api/Core/InternetDateTime.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik::api;

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

} // namespace

TEST(InternetDateTimeTest, ReadsTheServersTextsAsInstantsInUtc)
{
    struct Row {
        const char* text;
        QDateTime instant;
    };
    const Row rows[] = {
        {"2024-03-05T14:07:09Z", utc(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T14:07:09+01:00", utc(2024, 3, 5, 13, 7, 9)},
        {"2024-03-05T01:07:09+05:30", utc(2024, 3, 4, 19, 37, 9)},
        {"2024-12-31T23:30:00-01:00", utc(2025, 1, 1, 0, 30, 0)},
        {"2024-02-29T00:00:00Z", utc(2024, 2, 29, 0, 0, 0)},
        {"1999-12-31T23:59:59-00:00", utc(1999, 12, 31, 23, 59, 59)},
        {"2024-06-01T12:00:00+23:59", utc(2024, 5, 31, 12, 1, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<QDateTime> parsed = parseInternetDateTime(QString::fromLatin1(row.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, row.instant);
        EXPECT_EQ(parsed->timeSpec(), Qt::UTC);
    }
}

TEST(InternetDateTimeTest, RefusesEveryNearMiss)
{
    const char* const texts[] = {
        "2024-03-05T14:07:09.123Z", // fractional seconds
        "2024-03-05T14:07:09.5+01:00",
        "2024-03-05T14:07:09", // no zone
        "2024-03-05T14:07:09+0100", // zone without its colon
        "2024-03-05T14:07:09+01", // hours only
        "2024-03-05T24:00:00Z", // hour 24
        "2024-13-05T14:07:09Z", // month 13
        "2024-00-05T14:07:09Z",
        "2023-02-29T14:07:09Z", // no leap year
        "2024-04-31T14:07:09Z", "2024-03-05T14:60:09Z",
        "2024-03-05T14:07:60Z", // leap seconds are not written by the service
        "2024-03-05T14:07:09+24:00", "2024-03-05T14:07:09+01:60",
        "2024-03-05t14:07:09Z", // lower case
        "2024-03-05T14:07:09z",
        "2024-03-05 14:07:09Z", // space for the T
        "2024-3-5T14:07:09Z", // unpadded
        "20240305T140709Z", // basic format
        " 2024-03-05T14:07:09Z", // anything around the text
        "2024-03-05T14:07:09Z ", "2024-03-05T14:07:09ZZ", "+2024-03-05T14:07:09Z", "2024-03-05", "",
        "2024-03-05T14:07:0\u0669Z", // an Arabic-Indic digit
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseInternetDateTime(QString::fromUtf8(text)), std::nullopt);
    }
}
