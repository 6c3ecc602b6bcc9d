/*
 * Implements TimeRange arithmetic and the conversions between seconds and milliseconds. Operations
 * on two ranges first order the pair by start through ordered. They then compare the earlier
 * range's end with the later range's start and end. merging throws TimeRangeError for pairs that
 * neither touch nor overlap. Differences go through saturatingDifference, so a duration or
 * intersection never overflows.
 */
#include "Api/Models/TimeRange.h"

#include "Api/Core/Hashing.h"

#include <cmath>
#include <limits>

namespace tarnvik::api {

namespace {

// a - b, held at the 64-bit limits instead of overflowing.
qint64 saturatingDifference(qint64 a, qint64 b)
{
    qint64 difference = 0;
    // The GCC and Clang builtin stores the wrapped result and returns true only when the
    // subtraction overflowed.
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    // On overflow the true result lies beyond a limit: subtracting a negative b overflows upward,
    // a positive one downward. Example: max minus -1 gives max.
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// Holds references, so it must not outlive the two ranges it was built from.
struct OrderedRanges {
    const TimeRange& earlier;
    const TimeRange& later;
};

// The receiver is earlier only with a strictly smaller start; on equal starts the argument is.
OrderedRanges ordered(const TimeRange& receiver, const TimeRange& argument)
{
    if (receiver.start < argument.start)
        return {receiver, argument};
    return {argument, receiver};
}

} // namespace

qint64 TimeRange::duration() const
{
    return saturatingDifference(end, start);
}

double TimeRange::startInterval() const
{
    return asSeconds(start);
}

double TimeRange::endInterval() const
{
    return asSeconds(end);
}

bool TimeRange::containsSeconds(double seconds) const
{
    return contains(asMilliseconds(seconds));
}

qint64 TimeRange::intersection(const TimeRange& other) const
{
    const auto [earlier, later] = ordered(*this, other);
    // The earlier range ends before the later one starts, so nothing is shared.
    if (earlier.end < later.start)
        return 0;
    // Partial overlap: the common part runs from the later start to the earlier end. Example:
    // 0–5000 and 3000–8000 give 2000.
    if (earlier.end < later.end)
        return saturatingDifference(earlier.end, later.start);
    // The later range ends within the earlier one, so its whole duration is shared. Example:
    // 0–10000 and 2000–3000 give 1000.
    return saturatingDifference(later.end, later.start);
}

bool TimeRange::isAdjacent(const TimeRange& other) const
{
    const auto [earlier, later] = ordered(*this, other);
    return earlier.end == later.start;
}

bool TimeRange::isAdjacentToOrOverlapping(const TimeRange& other) const
{
    return isAdjacent(other) || overlaps(other);
}

TimeRange TimeRange::merging(const TimeRange& other) const
{
    if (!isAdjacentToOrOverlapping(other))
        throw TimeRangeError::cantMergeNonIntersectingRanges();
    // Example: 0–5000 and 5000–9000 touch and merge into 0–9000.
    return TimeRange {std::min(start, other.start), std::max(end, other.end)};
}

QString TimeRange::debugDescription() const
{
    return QStringLiteral("%1 \u2014 %2").arg(start).arg(end);
}

size_t qHash(const TimeRange& range, size_t seed)
{
    return hashFields(seed, range.start, range.end);
}

double asSeconds(qint64 milliseconds)
{
    return double(milliseconds) / 1000.0;
}

qint64 asMilliseconds(double seconds)
{
    // A huge number of seconds can become infinity here; the limit checks below map it to the
    // nearest limit.
    const double milliseconds = seconds * 1000.0;
    if (std::isnan(milliseconds))
        return 0;
    // 2^63 is the first double beyond the range; -2^63 is its lowest value and converts exactly.
    constexpr double limit = 9223372036854775808.0;
    if (milliseconds >= limit)
        return std::numeric_limits<qint64>::max();
    if (milliseconds < -limit)
        return std::numeric_limits<qint64>::min();
    // The value now lies within range, so the cast is defined and truncates toward zero.
    return qint64(milliseconds);
}

TimeRangeError TimeRangeError::cantMergeNonIntersectingRanges()
{
    return TimeRangeError(
        Kind::cantMergeNonIntersectingRanges, QStringLiteral("The time ranges neither touch nor overlap"));
}

} // namespace tarnvik::api
