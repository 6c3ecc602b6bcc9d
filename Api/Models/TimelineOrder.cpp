/*
 * Sorts a video's comment threads and highlights in place by the start of their time range. Both
 * go through one stable sort template that compares only the start values given by a key function.
 */
#include "Api/Models/TimelineOrder.h"

#include <algorithm>

namespace tarnvik::api {

namespace {

template <typename Item, typename Start>
void stableSortByStart(QList<Item>& items, Start start)
{
    std::stable_sort(
        items.begin(), items.end(), [&start](const Item& a, const Item& b) { return start(a) < start(b); });
}

} // namespace

void sortByStart(QList<CommentThread>& threads)
{
    stableSortByStart(threads, [](const CommentThread& thread) { return thread.comment.timeRange.start; });
}

void sortByStart(QList<Highlight>& highlights)
{
    stableSortByStart(highlights, [](const Highlight& highlight) { return highlight.timeRange.start; });
}

} // namespace tarnvik::api
