#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tarnvik::util {

// Short dates shown beside videos and comments.
//
// Qt has no relative-date formatter and no medium date style: the relative text is composed here with
// abbreviated English units, and the medium and month-and-day patterns are derived from the locale's
// long date pattern (weekday dropped, month abbreviated, year dropped for month and day).
struct DateFormatting {
    // Today: the relative text against now, without dots ("2 hr ago"); another day this year: month
    // and day ("Mar 5"); another year: the medium date ("Mar 5, 2023"). Local time zone.
    static QString timestamp(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime(),
        const QLocale& locale = QLocale());

    // The calendar date in UTC: month and day when the date's local year is the current one, else the
    // medium date.
    static QString presentedAtTimestamp(const QDateTime& date,
        const QDateTime& now = QDateTime::currentDateTime(), const QLocale& locale = QLocale());

    // "in 5 min.", "2 hr. ago", "3 days ago"; "now" under a second.
    static QString relativeText(const QDateTime& date, const QDateTime& now);
    static QString mediumDatePattern(const QLocale& locale);
    static QString monthDayPattern(const QLocale& locale);
};

// `DateFormatting::timestamp` as a format style.
struct RelativeDateFormatStyle {
    QString format(const QDateTime& date) const { return DateFormatting::timestamp(date); }

    friend bool operator==(const RelativeDateFormatStyle&, const RelativeDateFormatStyle&) = default;
};

} // namespace tarnvik::util
