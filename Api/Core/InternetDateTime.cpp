#include "Api/Core/InternetDateTime.h"

namespace tarnvik::api {

namespace {

// The number of exactly `width` ASCII digits at the position; none for anything else.
std::optional<int> digitsAt(QStringView text, qsizetype position, qsizetype width)
{
    int value = 0;
    for (qsizetype i = position; i < position + width; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The zone designator's offset from UTC in seconds: "Z", or "+HH:MM" / "-HH:MM".
std::optional<int> zoneOffsetSeconds(QStringView zone)
{
    if (zone == u"Z")
        return 0;
    if (zone.size() != 6 || (zone[0] != u'+' && zone[0] != u'-') || zone[3] != u':')
        return std::nullopt;
    const std::optional<int> hours = digitsAt(zone, 1, 2);
    const std::optional<int> minutes = digitsAt(zone, 4, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    const int seconds = *hours * 3600 + *minutes * 60;
    return zone[0] == u'-' ? -seconds : seconds;
}

} // namespace

std::optional<QDateTime> parseInternetDateTime(QStringView text)
{
    // "YYYY-MM-DDTHH:MM:SS" is 19 characters; the zone follows.
    constexpr qsizetype dateTimeLength = 19;
    if (text.size() <= dateTimeLength)
        return std::nullopt;
    struct Separator {
        qsizetype position;
        char16_t character;
    };
    static constexpr Separator separators[] {{4, u'-'}, {7, u'-'}, {10, u'T'}, {13, u':'}, {16, u':'}};
    for (const Separator& separator : separators) {
        if (text[separator.position] != separator.character)
            return std::nullopt;
    }
    const std::optional<int> year = digitsAt(text, 0, 4);
    const std::optional<int> month = digitsAt(text, 5, 2);
    const std::optional<int> day = digitsAt(text, 8, 2);
    const std::optional<int> hour = digitsAt(text, 11, 2);
    const std::optional<int> minute = digitsAt(text, 14, 2);
    const std::optional<int> second = digitsAt(text, 17, 2);
    const std::optional<int> offset = zoneOffsetSeconds(text.mid(dateTimeLength));
    if (!year || !month || !day || !hour || !minute || !second || !offset)
        return std::nullopt;
    // QDate and QTime check the ranges, leap years included; a leap second (:60) is refused with them.
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute, *second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC).addSecs(-*offset);
}

} // namespace tarnvik::api
