/*
 * Tests DateFormatting against a fixed US English locale and a fixed current time. Short
 * timestamps are relative within the same day, show month and day for other days of the same year,
 * and include the year otherwise. Medium and month-day patterns are derived from the locale.
 */
#include "Util/DateFormatting.h"

#include "tests/support/QtPrinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tarnvik;
using util::DateFormatting;

namespace {

const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);
// Fixing the current time keeps every expected string independent of when the test runs.
const QDateTime now(QDate(2024, 6, 15), QTime(15, 0, 0));

} // namespace

TEST(DateFormattingTest, ShortTimestampsDependOnTheDay)
{
    struct Case {
        const char* name;
        QDateTime date;
        const char* text;
    };
    const Case cases[] = {
        {"two hours ago today", now.addSecs(-7200), "2 hr ago"},
        {"five minutes ago", now.addSecs(-300), "5 min ago"},
        {"one minute from now", now.addSecs(60), "in 1 min"},
        {"just now", now, "now"},
        {"yesterday, same year", now.addDays(-1), "Jun 14"},
        {"earlier this year", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "Mar 5"},
        {"last year", QDateTime(QDate(2023, 12, 31), QTime(9, 0)), "Dec 31, 2023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateFormatting::timestamp(c.date, now, usEnglish), QString::fromLatin1(c.text));
    }
}

TEST(DateFormattingTest, DerivesMediumAndMonthDayPatternsFromTheLocale)
{
    EXPECT_EQ(DateFormatting::mediumDatePattern(usEnglish), QStringLiteral("MMM d, yyyy"));
    EXPECT_EQ(DateFormatting::monthDayPattern(usEnglish), QStringLiteral("MMM d"));
    const QLocale german(QLocale::German, QLocale::Germany);
    // German patterns put the day first, followed by a period, and spell the month in full, which
    // shows the patterns are not fixed English strings.
    EXPECT_EQ(german.toString(QDate(2024, 3, 5), DateFormatting::mediumDatePattern(german)),
        QStringLiteral("5. M\u00e4rz 2024"));
    EXPECT_EQ(german.toString(QDate(2024, 3, 5), DateFormatting::monthDayPattern(german)),
        QStringLiteral("5. M\u00e4rz"));
}

TEST(DateFormattingTest, PresentedAtPrintsTheUtcDay)
{
    // 23:30 at UTC-5 is already the next day in UTC.
    const QDateTime lateEvening(QDate(2024, 3, 5), QTime(23, 30), QTimeZone(-5 * 3600));
    const QDateTime nowThere(QDate(2024, 6, 1), QTime(12, 0), QTimeZone(-5 * 3600));

    EXPECT_EQ(
        DateFormatting::presentedAtTimestamp(lateEvening, nowThere, usEnglish), QStringLiteral("Mar 6"));
    // A date from an earlier year than the current time adds the year, just as the short
    // timestamps do.
    EXPECT_EQ(DateFormatting::presentedAtTimestamp(lateEvening.addYears(-1), nowThere, usEnglish),
        QStringLiteral("Mar 6, 2023"));
}
