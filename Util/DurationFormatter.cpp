/*
 * Turns seconds into positional text by splitting the whole seconds into hours, minutes and
 * seconds.
 */
#include "Util/DurationFormatter.h"

#include <cmath>

namespace tarnvik::util {

std::optional<QString> positionalDuration(double seconds)
{
    // The upper bound keeps the floored value within qint64.
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 1e15)
        return std::nullopt;
    const auto whole = qint64(std::floor(seconds));
    const qint64 hours = whole / 3600;
    // 3725 s gives 1 h, 2 min, 5 s, "01:02:05"; 65 s gives "01:05"; 60 s gives "01:00".
    const qint64 minutes = whole / 60 % 60;
    const qint64 secs = whole % 60;
    const auto twoDigits = [](qint64 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    if (hours > 0)
        return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(secs);
    if (minutes > 0)
        return twoDigits(minutes) + u':' + twoDigits(secs);
    return twoDigits(secs);
}

} // namespace tarnvik::util
