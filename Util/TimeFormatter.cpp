/*
 * Turns a number of seconds into clock-style text on top of positionalDuration, putting a minutes
 * field in front of a result that has no colon.
 */
#include "Util/TimeFormatter.h"

#include "Util/DurationFormatter.h"

namespace tarnvik::util {

QString TimeFormatter::recordingDuration(double seconds)
{
    const std::optional<QString> text = positionalDuration(seconds);
    if (!text)
        return QStringLiteral("00:00");
    if (!text->contains(u':'))
        return QLatin1StringView("00:") + *text;
    return *text;
}

QString VideoTimeFormatStyle::format(double seconds) const
{
    const std::optional<QString> text = positionalDuration(seconds);
    if (!text)
        return QStringLiteral("0:00");
    if (!text->contains(u':'))
        return QLatin1StringView("0:") + *text;
    // Only one leading zero is dropped, so "01:05" becomes "1:05".
    return text->startsWith(u'0') ? text->mid(1) : *text;
}

} // namespace tarnvik::util
