/*
 * Converts series fragments into Series values and a series page into a page of them. Both dates
 * are required. Watchable videos become a page through the video-page conversion, or an empty page
 * when the field is absent. Recent contributors are converted from their user fragments. The hash
 * covers every field the defaulted == compares.
 */
#include "Api/Models/Series.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"
#include "Api/GraphQL/Fragments/SeriesFragment.h"
#include "Api/GraphQL/Fragments/SeriesPageFragment.h"
#include "Api/Models/NodeLists.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

Series Series::fromFragment(const graphql::SeriesFragment& fragment)
{
    return converting(u"Series", [&] {
        // Read once so that it can be tested before its video-page fragment is read.
        const auto watchableVideos = fragment.watchableVideos();
        return Series {
            .id = fragment.id(),
            .createdAt = requiredDateTime(fragment.createdAt(), u"Series", u"createdAt"),
            .updatedAt = requiredDateTime(fragment.updatedAt(), u"Series", u"updatedAt"),
            .name = fragment.name(),
            .videos = watchableVideos ? pageFromFragment(watchableVideos->fragments().videoPageFragment())
                                      : PaginatedCollection<Video>(),
            .isSubscribed = fragment.viewerIsSubscribed(),
            .hasWatchedLatestVideo = fragment.hasWatchedLatestVideo(),
            .canContribute = fragment.canContribute(),
            .recentContributors = nodelists::converted(nodelists::nodesOf(fragment.recentContributors()),
                [](const auto& node) { return User::fromFragment(node.fragments().userFragment()); }),
        };
    });
}

size_t qHash(const Series& series, size_t seed)
{
    // The videos page and contributor list are hashed whole, so the hash follows every loaded
    // video and user.
    return hashFields(seed, series.id, series.createdAt, series.updatedAt, series.name, series.videos,
        series.isSubscribed, series.hasWatchedLatestVideo, series.canContribute, series.recentContributors);
}

PaginatedCollection<Series> pageFromFragment(const graphql::SeriesPageFragment& fragment)
{
    // The lambda supplies only the elements, converting each series node through its series
    // fragment.
    return convertedPage(fragment, [](const graphql::SeriesPageFragment& page) {
        return nodelists::converted(page.series(),
            [](const auto& node) { return Series::fromFragment(node.fragments().seriesFragment()); });
    });
}

} // namespace tarnvik::api
