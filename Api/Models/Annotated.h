#pragma once

#include "Api/Models/CommentThread.h"
#include "Api/Models/Highlight.h"
#include "Api/Models/TimeRange.h"
#include "Api/Models/Transcript.h"
#include "Api/Models/ZoomChatTranscript.h"

#include <QList>

#include <concepts>
#include <variant>

namespace tarnvik::api {

// Anything with a span of a video's timeline: comment threads, highlights, transcripts, their sections
// and cues, chat messages; some hold the span as a field, others derive it. The operations use the
// item's range as the receiver range, so equal starts make the other range the earlier one.
template <typename T>
concept TimeRangeProviding = requires(const T& item)
{
    {
        item.timeRange()
        } -> std::convertible_to<TimeRange>;
}
|| requires(const T& item)
{
    {
        item.timeRange
        } -> std::convertible_to<TimeRange>;
};

template <TimeRangeProviding Item>
TimeRange timeRangeOf(const Item& item)
{
    if constexpr (requires { item.timeRange(); })
        return item.timeRange();
    else
        return item.timeRange;
}

template <TimeRangeProviding Item>
bool overlaps(const Item& item, const TimeRange& range)
{
    return timeRangeOf(item).overlaps(range);
}

template <TimeRangeProviding Item, TimeRangeProviding Other>
bool overlaps(const Item& item, const Other& other)
{
    return timeRangeOf(item).overlaps(timeRangeOf(other));
}

template <TimeRangeProviding Item>
bool contains(const Item& item, qint64 milliseconds)
{
    return timeRangeOf(item).contains(milliseconds);
}

template <TimeRangeProviding Item>
bool containsSeconds(const Item& item, double seconds)
{
    return timeRangeOf(item).containsSeconds(seconds);
}

// A timed item shown on a video's timeline: one of the kinds below. It compares and hashes as the item
// it holds (two items of different kinds are never equal), which is how a set of mixed annotations is
// kept.
class Annotated {
public:
    using Item = std::variant<CommentThread, Highlight, Transcript, Transcript::Section, ZoomChatMessage>;

    Annotated(CommentThread thread) : m_item(std::move(thread)) { }
    Annotated(Highlight highlight) : m_item(std::move(highlight)) { }
    Annotated(Transcript transcript) : m_item(std::move(transcript)) { }
    Annotated(Transcript::Section section) : m_item(std::move(section)) { }
    Annotated(ZoomChatMessage message) : m_item(std::move(message)) { }

    const Item& item() const { return m_item; }
    TimeRange timeRange() const;
    // Where the item stands on the timeline: a comment thread where its span ends, everything else
    // where its span begins.
    qint64 sortTime() const;
    // The item's span overlaps the outer range, and its start (its end), taken to seconds and back with
    // truncation, lies in it: 1001 ms comes back as 1000 and so does not start in 1001-5000.
    bool startsIn(const TimeRange& outer) const;
    bool endsIn(const TimeRange& outer) const;
    template <TimeRangeProviding Outer>
    bool startsIn(const Outer& outer) const
    {
        return startsIn(timeRangeOf(outer));
    }
    template <TimeRangeProviding Outer>
    bool endsIn(const Outer& outer) const
    {
        return endsIn(timeRangeOf(outer));
    }
    // Anchored nowhere: the span is 0 to 0.
    bool isUnanchored() const { return timeRange().isEmpty(); }

    const CommentThread* asCommentThread() const { return std::get_if<CommentThread>(&m_item); }
    bool isCommentThread() const { return asCommentThread(); }
    const Highlight* asHighlight() const { return std::get_if<Highlight>(&m_item); }
    bool isHighlight() const { return asHighlight(); }
    const ZoomChatMessage* asZoomChatMessage() const { return std::get_if<ZoomChatMessage>(&m_item); }
    bool isZoomChatMessage() const { return asZoomChatMessage(); }

    friend bool operator==(const Annotated&, const Annotated&) = default;

private:
    Item m_item;
};

size_t qHash(const Annotated& annotation, size_t seed = 0);

// A stable sort by sortTime, ascending: items at the same time keep their order.
QList<Annotated> sortedByAppearance(const QList<Annotated>& annotations);

// The items of one kind, in list order.
QList<CommentThread> commentThreads(const QList<Annotated>& annotations);
bool hasCommentThreads(const QList<Annotated>& annotations);
QList<Highlight> highlights(const QList<Annotated>& annotations);
bool hasHighlights(const QList<Annotated>& annotations);
QList<ZoomChatMessage> zoomChatMessages(const QList<Annotated>& annotations);
bool hasZoomChatMessages(const QList<Annotated>& annotations);

} // namespace tarnvik::api
