/*
 * Builds listed collections from three sources: a collection item fragment, an entry of the
 * Collections query, and a page of videos shared with the viewer. fromData starts from
 * fromFragment and only adds the ancestors; the page builders hand each list to convertedPage or
 * convertedUncountedPage with a converter built on these. Only the Collections query path fills in
 * ancestors, so items from the other paths report isTopLevel.
 */
#include "Api/Models/CollectionItem.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/StrictUrl.h"
#include "Api/GraphQL/Fragments/CollectionItemFragment.h"
#include "Api/GraphQL/Fragments/CollectionPageFragment.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

CollectionItem CollectionItem::fromFragment(const graphql::CollectionItemFragment& fragment)
{
    return converting(u"CollectionItem", [&] {
        const auto videos = fragment.videos();
        const auto children = fragment.children();
        // Thumbnails keep only videos whose thumbnail text parses as a strict URL, dropping the
        // rest; a missing videos or children object gives a count of 0.
        return CollectionItem {
            .details = CollectionDetails::fromFragment(fragment.fragments().collectionDetailsFragment()),
            .thumbnailUrls = nodelists::kept(nodelists::nodesOf(videos),
                [](const auto& video) { return parseStrictUrl(video.thumbnailUrl()); }),
            .videosTotalCount = videos ? videos->totalCount() : 0,
            .collectionsTotalCount = children ? children->totalCount() : 0,
            .ancestors = {},
        };
    });
}

CollectionItem CollectionItem::fromData(
    const graphql::CollectionsQuery::Data::Channel::Collection::Node& data)
{
    // The ancestors are converted after the item, under the name CollectionAncestor, and replace
    // the empty list that fromFragment leaves.
    CollectionItem item = fromFragment(data.fragments().collectionItemFragment());
    item.ancestors = converting(u"CollectionAncestor", [&] {
        return nodelists::converted(nodelists::nodesOf(data.ancestors()), [](const auto& node) {
            // Each ancestor keeps only its id and name, in the order the entry lists them.
            return CollectionAncestor {node.id(), node.name()};
        });
    });
    return item;
}

QList<CollectionItem> CollectionItem::all(const std::optional<graphql::CollectionPageFragment>& page)
{
    // No page means no items, not an error.
    if (!page)
        return {};
    return nodelists::converted(page->collections(), [](const auto& node) {
        return CollectionItem::fromFragment(node.fragments().collectionItemFragment());
    });
}

CollectionItem CollectionItem::sharedWithMe(const PaginatedCollection<Video>& videos)
{
    // The pseudo item has fixed details and no child collections; its video count is the page's
    // total, not the number of videos the page holds.
    CollectionItem item {
        .details =
            CollectionDetails {
                .id = sharedWithMeId,
                .name = QStringLiteral("Shared with me"),
                .description = QStringLiteral("All the videos that have been shared with you directly"),
                .isSecret = false,
                .isSubscribed = true,
            },
        .thumbnailUrls = {},
        .videosTotalCount = videos.totalCount,
        .collectionsTotalCount = 0,
        .ancestors = {},
    };
    // Only videos with a thumbnail contribute: a page of three videos, one without a thumbnail,
    // gives two URLs.
    for (const Video& video : videos.elements) {
        if (video.thumbnailUrl)
            item.thumbnailUrls.append(*video.thumbnailUrl);
    }
    return item;
}

size_t qHash(const CollectionAncestor& ancestor, size_t seed)
{
    return hashFields(seed, ancestor.id, ancestor.name);
}

size_t qHash(const CollectionItem& item, size_t seed)
{
    // Hashes every field, the ancestors included, matching the defaulted equality.
    return hashFields(seed, item.details, item.thumbnailUrls, item.videosTotalCount,
        item.collectionsTotalCount, item.ancestors);
}

PaginatedCollection<CollectionItem> pageFromFragment(const graphql::CollectionPageFragment& fragment)
{
    // Each item comes from CollectionItem::all, so its ancestors stay empty.
    return convertedPage(
        fragment, [](const graphql::CollectionPageFragment& page) { return CollectionItem::all(page); });
}

PaginatedCollection<CollectionItem> pageFromData(
    const graphql::CollectionsQuery::Data::Channel::Collection& data)
{
    // Uncounted because the query selects no total count; each node goes through fromData, so the
    // items carry their ancestors.
    return convertedUncountedPage(data, [](const graphql::CollectionsQuery::Data::Channel::Collection& page) {
        return nodelists::converted(
            page.nodes(), [](const auto& node) { return CollectionItem::fromData(node); });
    });
}

} // namespace tarnvik::api
