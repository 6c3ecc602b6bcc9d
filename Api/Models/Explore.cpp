/*
 * Builds the explore page model from one explore-query answer. The channel part gives the home
 * series page, the top tags, the recent-videos switch, and the pinned, top-level and public video
 * and collection lists; the viewer part gives the shared-with-me page. The two local helpers turn
 * each optional page field into an optional page fragment, so one call form serves Video::all and
 * CollectionItem::all. isEmpty then judges the result by its lists and pages alone.
 */
#include "Api/Models/Explore.h"

#include "Api/Core/ConversionError.h"
#include "Api/GraphQL/Fragments/CollectionPageFragment.h"
#include "Api/GraphQL/Fragments/SeriesPageFragment.h"
#include "Api/GraphQL/Fragments/SharedVideosPageFragment.h"
#include "Api/GraphQL/Fragments/TagFragment.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"
#include "Api/Models/NodeLists.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

namespace {

// The video page an optional page field spreads, or none.
template <typename Field>
std::optional<graphql::VideoPageFragment> videoPageOf(const std::optional<Field>& field)
{
    // An absent field gives none without calling fragments(); a present one gives its spread video
    // page for the caller to hand to Video::all.
    return field ? std::optional(field->fragments().videoPageFragment()) : std::nullopt;
}

// Same shape as videoPageOf, but for collection pages, since each field spreads a differently
// named page fragment.
template <typename Field>
std::optional<graphql::CollectionPageFragment> collectionPageOf(const std::optional<Field>& field)
{
    return field ? std::optional(field->fragments().collectionPageFragment()) : std::nullopt;
}

} // namespace

Explore Explore::fromData(const graphql::ExploreQuery::Data& data)
{
    return converting(u"Explore", [&] {
        const auto channel = data.channel();
        Explore explore;
        // The home series and the shared-with-me page are set only when present; otherwise each
        // keeps the default empty PaginatedCollection.
        if (const auto homeSeries = channel.homeSeries())
            explore.series = pageFromFragment(homeSeries->fragments().seriesPageFragment());
        // kept drops null nodes and nodes whose asTag() is none, so nodes [tag a, null, non-tag b,
        // tag c] give [a, c] in that order.
        explore.topTags = nodelists::kept(nodelists::nodesOf(channel.topTags()), [](const auto& node) {
            const auto tag = node.asTag();
            return tag ? std::optional(Tag::fromFragment(tag->fragments().tagFragment())) : std::nullopt;
        });
        explore.showRecentVideos = channel.recentVideosEnabled();
        explore.pinnedVideos = Video::all(videoPageOf(channel.pinnedVideos()));
        explore.pinnedCollections = CollectionItem::all(collectionPageOf(channel.pinnedCollections()));
        explore.topLevelCollections = CollectionItem::all(collectionPageOf(channel.topLevelCollections()));
        // recentVideos comes from the channel's publicVideos field.
        explore.recentVideos = Video::all(videoPageOf(channel.publicVideos()));
        if (const auto shared = data.viewer().sharedWithMeVideos())
            explore.sharedWithMe = pageFromFragment(shared->fragments().sharedVideosPageFragment());
        return explore;
    });
}

bool Explore::isEmpty() const
{
    // An answer holding only three top tags still counts as empty here.
    return series.isEmpty() && pinnedVideos.isEmpty() && recentVideos.isEmpty()
        && topLevelCollections.isEmpty() && pinnedCollections.isEmpty() && sharedWithMe.isEmpty();
}

} // namespace tarnvik::api
