/*
 * Builds an opened Collection from its GraphQL fragment, turning its videos into a page and its
 * children into collection items, and hashes collections and their plain video lists field by
 * field. appendingVideos returns a new value instead of changing this one, so a collection already
 * held stays as it was.
 */
#include "Api/Models/Collection.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/GraphQL/Fragments/CollectionFragment.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

Collection Collection::fromFragment(const graphql::CollectionFragment& fragment)
{
    return converting(u"Collection", [&] {
        // Both objects are optional in the fragment: a missing one gives an empty page or no child
        // items rather than an error.
        const auto children = fragment.children();
        const auto videos = fragment.videos();
        return Collection {
            .details = CollectionDetails::fromFragment(fragment.fragments().collectionDetailsFragment()),
            .videos = videos ? pageFromFragment(videos->fragments().videoPageFragment())
                             : PaginatedCollection<Video>(),
            .collections = children ? CollectionItem::all(children->fragments().collectionPageFragment())
                                    : QList<CollectionItem>(),
        };
    });
}

Collection Collection::appendingVideos(const PaginatedCollection<Video>& page) const
{
    // How the pages merge is left to PaginatedCollection::appending; the details and child items
    // are copied unchanged.
    return Collection {.details = details, .videos = videos.appending(page), .collections = collections};
}

size_t qHash(const Collection& collection, size_t seed)
{
    return hashFields(seed, collection.details, collection.videos, collection.collections);
}

size_t qHash(const CollectionVideos& collection, size_t seed)
{
    return hashFields(seed, collection.details, collection.videos);
}

} // namespace tarnvik::api
