/*
 * Builds the top-level collections from a query answer and lists them with a "Shared with me"
 * entry in front. fromData starts from a default value and fills each page only when the answer
 * has it. allCollections puts an item made from the shared videos first, unless nothing is shared.
 */
#include "Api/Models/TopLevelCollections.h"

#include "Api/Core/ConversionError.h"
#include "Api/GraphQL/Fragments/CollectionPageFragment.h"
#include "Api/GraphQL/Fragments/SharedVideosPageFragment.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

TopLevelCollections TopLevelCollections::fromData(const graphql::TopLevelCollectionsQuery::Data& data)
{
    return converting(u"TopLevelCollections", [&] {
        TopLevelCollections result;
        // A missing connection leaves the default, empty collections page.
        if (const auto page = data.channel().topLevelCollections())
            result.collections = pageFromFragment(page->fragments().collectionPageFragment());
        // The viewer and its shared page are each checked, so either one missing leaves
        // sharedWithMe absent.
        if (const auto viewer = data.viewer()) {
            if (const auto shared = viewer->sharedWithMeVideos())
                result.sharedWithMe = pageFromFragment(shared->fragments().sharedVideosPageFragment());
        }
        return result;
    });
}

QList<CollectionItem> TopLevelCollections::allCollections() const
{
    // With nothing shared, the result is just the collection elements, with no extra item.
    if (!sharedWithMe || sharedWithMe->isEmpty())
        return collections.elements;
    QList<CollectionItem> all {CollectionItem::sharedWithMe(*sharedWithMe)};
    all.append(collections.elements);
    return all;
}

} // namespace tarnvik::api
