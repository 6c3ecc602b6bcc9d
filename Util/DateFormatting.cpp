/*
 * Builds short date text. The medium and month-and-day patterns come from the locale's long date
 * pattern: it is tokenized into field runs and literal text, weekday or year fields are dropped
 * together with a joining literal, and the month is shortened. timestamp compares local calendar
 * days to choose relative text, month and day, or the medium date. presentedAtTimestamp formats
 * the date in UTC.
 */
#include "Util/DateFormatting.h"

#include <QList>
#include <QTimeZone>

#include <cmath>
#include <functional>

namespace tarnvik::util {

namespace {

// A date pattern split into fields ("MMMM", "yyyy", …) and the literal text between them.
struct Token {
    QString text;
    // True for a run of one repeated d, M or y; false for literal text, which may hold quoted
    // letters.
    bool isField;
};

QList<Token> tokenize(const QString& pattern)
{
    QList<Token> tokens;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype end = i + 1;
        // Only d, M and y start fields; any other pattern letter stays inside a literal.
        if (c == u'd' || c == u'M' || c == u'y') {
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            tokens.append({pattern.mid(i, end - i), true});
        } else {
            // A quote toggles quoting, so letters between quotes stay literal; the quote
            // characters stay in the text.
            bool quoted = c == u'\'';
            while (end < pattern.size()) {
                const QChar next = pattern[end];
                if (!quoted && (next == u'd' || next == u'M' || next == u'y'))
                    break;
                if (next == u'\'')
                    quoted = !quoted;
                ++end;
            }
            tokens.append({pattern.mid(i, end - i), false});
        }
        i = end;
    }
    return tokens;
}

// Removes the fields that match, each with the literal that joins it to its neighbour.
QString withoutFields(const QString& pattern, const std::function<bool(const QString&)>& matches)
{
    QList<Token> tokens = tokenize(pattern);
    for (qsizetype i = 0; i < tokens.size();) {
        if (!tokens[i].isField || !matches(tokens[i].text)) {
            ++i;
            continue;
        }
        tokens.removeAt(i);
        // A leading field takes the literal after it; any other the literal before it.
        if (i == 0) {
            if (!tokens.isEmpty() && !tokens[0].isField)
                tokens.removeAt(0);
        } else if (!tokens[i - 1].isField) {
            // Stepping i back makes the loop look next at the token that moved into the removed
            // literal's place.
            tokens.removeAt(--i);
        }
    }
    QString result;
    for (const Token& token : tokens)
        result += token.text;
    // Drops spaces left at either end after a removal.
    return result.trimmed();
}

bool isWeekday(const QString& field)
{
    // Three or more d's are a weekday name; d and dd are the day number.
    return field.startsWith(u'd') && field.size() >= 3;
}
bool isYear(const QString& field)
{
    return field.startsWith(u'y');
}

QString withShortMonth(QString pattern)
{
    QList<Token> tokens = tokenize(pattern);
    QString result;
    for (const Token& token : tokens)
        result += token.isField && token.text.startsWith(u'M') ? QStringLiteral("MMM") : token.text;
    return result;
}

QString inUtc(const QDateTime& date, const QString& pattern, const QLocale& locale)
{
    // The date is taken after conversion to UTC, so a late-evening local time west of UTC shows
    // the next day.
    return locale.toString(date.toTimeZone(QTimeZone::utc()).date(), pattern);
}

} // namespace

QString DateFormatting::mediumDatePattern(const QLocale& locale)
{
    return withShortMonth(withoutFields(locale.dateFormat(QLocale::LongFormat), isWeekday));
}

QString DateFormatting::monthDayPattern(const QLocale& locale)
{
    return withoutFields(mediumDatePattern(locale), isYear);
}

QString DateFormatting::relativeText(const QDateTime& date, const QDateTime& now)
{
    const qint64 seconds = now.secsTo(date);
    // The sign only chooses "in" or "ago"; the unit is chosen by magnitude.
    const qint64 magnitude = std::llabs(seconds);
    if (magnitude < 1)
        return QStringLiteral("now");
    struct Unit {
        qint64 seconds;
        const char* singular;
        const char* plural;
    };
    // Largest unit first; the first unit not larger than the magnitude wins and the count is
    // truncated: 5400 s gives "1 hr.", 172800 s gives "2 days". Months count as 30 days and years
    // as 365.
    static const Unit units[] = {
        {86400 * 365, "yr.", "yr."},
        {86400 * 30, "mo.", "mo."},
        {86400 * 7, "wk.", "wk."},
        {86400, "day", "days"},
        {3600, "hr.", "hr."},
        {60, "min.", "min."},
        {1, "sec.", "sec."},
    };
    for (const Unit& unit : units) {
        if (magnitude < unit.seconds)
            continue;
        const qint64 count = magnitude / unit.seconds;
        const QString amount = QStringLiteral("%1 %2").arg(count).arg(
            QLatin1StringView(count == 1 ? unit.singular : unit.plural));
        return seconds > 0 ? QLatin1StringView("in ") + amount : amount + QLatin1StringView(" ago");
    }
    // The one-second unit matches any magnitude of at least 1, so the loop always returns.
    Q_UNREACHABLE();
    return {};
}

QString DateFormatting::timestamp(const QDateTime& date, const QDateTime& now, const QLocale& locale)
{
    const QDate day = date.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return relativeText(date, now).remove(u'.');
    if (day.year() != today.year())
        return locale.toString(day, mediumDatePattern(locale));
    return locale.toString(day, monthDayPattern(locale));
}

QString DateFormatting::presentedAtTimestamp(
    const QDateTime& date, const QDateTime& now, const QLocale& locale)
{
    if (date.toLocalTime().date().year() == now.toLocalTime().date().year())
        return inUtc(date, monthDayPattern(locale), locale);
    return inUtc(date, mediumDatePattern(locale), locale);
}

} // namespace tarnvik::util
