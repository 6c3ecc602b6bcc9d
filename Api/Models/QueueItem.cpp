/*
 * Converts the queue query's nodes into QueueItem values and a queue answer into a page of them.
 * Each node gives its entry id, a required queued time and a video built from its video fragment.
 * pageFromData maps every node of the page that way and wraps the list as an uncounted page.
 */
#include "Api/Models/QueueItem.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

QueueItem QueueItem::fromData(const graphql::QueueQuery::Data::Viewer::QueueItem::Node& data)
{
    return converting(u"QueueItem", [&] {
        return QueueItem {
            .id = data.id(),
            .queuedAt = requiredDateTime(data.queuedAt(), u"QueueItem", u"queuedAt"),
            .video = Video::fromFragment(data.video().fragments().videoFragment()),
        };
    });
}

size_t qHash(const QueueItem& item, size_t seed)
{
    return hashFields(seed, item.id, item.queuedAt, item.video);
}

PaginatedCollection<QueueItem> pageFromData(const graphql::QueueQuery::Data::Viewer::QueueItem& data)
{
    return convertedUncountedPage(data, [](const graphql::QueueQuery::Data::Viewer::QueueItem& page) {
        return nodelists::converted(page.nodes(), [](const auto& node) { return QueueItem::fromData(node); });
    });
}

} // namespace tarnvik::api
