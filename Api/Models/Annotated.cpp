/*
 * Implements Annotated's timeline operations by visiting its variant, and adds list helpers that
 * sort mixed annotations by when they appear and filter them by kind. Range checks go through
 * TimeRange's overlaps and containsSeconds. The kind helpers are templates over the variant
 * alternative, so each public pair is one instantiation.
 */
#include "Api/Models/Annotated.h"

#include "Api/Core/Hashing.h"

#include <algorithm>

namespace tarnvik::api {

namespace {

bool liesIn(const TimeRange& outer, const TimeRange& item, qint64 milliseconds)
{
    // Both must hold: the item's whole range overlaps the outer one, and the chosen point,
    // converted by asSeconds, falls inside it; the test runs on that converted value, not on the
    // raw milliseconds.
    return outer.overlaps(item) && outer.containsSeconds(asSeconds(milliseconds));
}

template <typename Kind>
QList<Kind> itemsOfKind(const QList<Annotated>& annotations)
{
    QList<Kind> items;
    for (const Annotated& annotation : annotations) {
        // get_if yields null for every other kind, so those are skipped and the kept items stay in
        // list order.
        if (const Kind* item = std::get_if<Kind>(&annotation.item()))
            items.append(*item);
    }
    return items;
}

template <typename Kind>
bool hasItemOfKind(const QList<Annotated>& annotations)
{
    return std::any_of(annotations.begin(), annotations.end(),
        [](const Annotated& annotation) { return std::holds_alternative<Kind>(annotation.item()); });
}

} // namespace

TimeRange Annotated::timeRange() const
{
    return std::visit([](const auto& item) { return timeRangeOf(item); }, m_item);
}

qint64 Annotated::sortTime() const
{
    const TimeRange range = timeRange();
    // Example: a comment thread spanning 2000 to 9000 ms sorts at 9000, a highlight with the same
    // span at 2000.
    return isCommentThread() ? range.end : range.start;
}

bool Annotated::startsIn(const TimeRange& outer) const
{
    const TimeRange range = timeRange();
    return liesIn(outer, range, range.start);
}

bool Annotated::endsIn(const TimeRange& outer) const
{
    const TimeRange range = timeRange();
    return liesIn(outer, range, range.end);
}

size_t qHash(const Annotated& annotation, size_t seed)
{
    Hasher hasher(seed);
    // The variant index goes in first, so items of different kinds with equal contents still hash
    // differently.
    hasher.add(annotation.item().index());
    std::visit([&](const auto& item) { hasher.add(item); }, annotation.item());
    return hasher.result();
}

QList<Annotated> sortedByAppearance(const QList<Annotated>& annotations)
{
    QList<Annotated> sorted = annotations;
    // Comparing only sortTime with stable_sort keeps the input order among equal times; an empty
    // list comes back empty.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Annotated& a, const Annotated& b) { return a.sortTime() < b.sortTime(); });
    return sorted;
}

QList<CommentThread> commentThreads(const QList<Annotated>& annotations)
{
    return itemsOfKind<CommentThread>(annotations);
}

bool hasCommentThreads(const QList<Annotated>& annotations)
{
    return hasItemOfKind<CommentThread>(annotations);
}

QList<Highlight> highlights(const QList<Annotated>& annotations)
{
    return itemsOfKind<Highlight>(annotations);
}

bool hasHighlights(const QList<Annotated>& annotations)
{
    return hasItemOfKind<Highlight>(annotations);
}

QList<ZoomChatMessage> zoomChatMessages(const QList<Annotated>& annotations)
{
    return itemsOfKind<ZoomChatMessage>(annotations);
}

bool hasZoomChatMessages(const QList<Annotated>& annotations)
{
    return hasItemOfKind<ZoomChatMessage>(annotations);
}

} // namespace tarnvik::api
