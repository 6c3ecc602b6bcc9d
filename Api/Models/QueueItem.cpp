#include "Api/Models/QueueItem.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"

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

} // namespace tarnvik::api
