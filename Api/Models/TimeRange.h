#pragma once

#include "Util/Error.h"

#include <QString>
#include <QtGlobal>

namespace tarnvik::api {

// A span of a video's timeline in whole milliseconds, both ends included: a comment's or highlight's
// span, a transcript section or cue, a chat message. Built without checks, so a range that ends before
// it starts exists and says so through isInvalid().
//
// Arithmetic saturates instead of overflowing: a duration or an intersection beyond the 64-bit range is
// the nearest limit.
struct TimeRange {
    qint64 start = 0;
    qint64 end = 0;

    // Both the range from 0 to 0: the span of an annotation anchored nowhere.
    static const TimeRange empty;
    static const TimeRange zero;

    qint64 duration() const; // end - start; negative for an invalid range
    double startInterval() const; // in seconds
    double endInterval() const;
    bool isEmpty() const { return start == 0 && end == 0; } // 5000 to 5000 is not empty
    bool isInvalid() const { return end < start; }
    bool contains(qint64 milliseconds) const { return start <= milliseconds && milliseconds <= end; }
    // The seconds in milliseconds (truncated toward zero, as asMilliseconds) are in the range.
    bool containsSeconds(double seconds) const;
    bool isEarlier(const TimeRange& other) const { return start < other.start; }

    // The operations on two ranges order them first: this range is the earlier one when its start is
    // strictly smaller; otherwise, also on equal starts, the argument is. Only starts decide.

    // The length of the common part; 0 for ranges that only touch and for a zero-length range.
    qint64 intersection(const TimeRange& other) const;
    // The earlier range ends exactly where the later one starts.
    bool isAdjacent(const TimeRange& other) const;
    bool overlaps(const TimeRange& other) const { return intersection(other) > 0; }
    bool isAdjacentToOrOverlapping(const TimeRange& other) const;
    // The span from the smaller start to the larger end; throws TimeRangeError for ranges that neither
    // touch nor overlap.
    TimeRange merging(const TimeRange& other) const;

    // "1500 — 4200" (with an em dash), start first also for an invalid range.
    QString debugDescription() const;

    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

size_t qHash(const TimeRange& range, size_t seed = 0);

inline constexpr TimeRange TimeRange::empty {0, 0};
inline constexpr TimeRange TimeRange::zero {0, 0};

// Milliseconds in seconds: 20 gives 0.02.
double asSeconds(qint64 milliseconds);
// Seconds in milliseconds, truncated toward zero: 1.0009 gives 1000, -0.0005 gives 0. A value that is not
// a number gives 0; one beyond the 64-bit range, infinities included, the nearest limit.
qint64 asMilliseconds(double seconds);

enum class TimeRangeErrorKind {
    cantMergeNonIntersectingRanges = 1,
};

// The one failure of time-range arithmetic: merging ranges that neither touch nor overlap.
class TimeRangeError : public util::KindedError<TimeRangeErrorKind> {
public:
    static TimeRangeError cantMergeNonIntersectingRanges();

private:
    using KindedError::KindedError;
};

} // namespace tarnvik::api
