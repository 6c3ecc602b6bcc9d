/*
 * Turns three shapes of page answer into a PaginatedCollection of list-form videos. Each overload
 * hands convertedPage the page and a function that yields that page's videos, using the conversion
 * that matches its shape.
 */
#include "Api/Models/VideoPage.h"

#include "Api/GraphQL/Fragments/SharedVideosPageFragment.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

PaginatedCollection<Video> pageFromFragment(const graphql::VideoPageFragment& fragment)
{
    return convertedPage(fragment, [](const graphql::VideoPageFragment& page) { return Video::all(page); });
}

PaginatedCollection<Video> pageFromFragment(const graphql::SharedVideosPageFragment& fragment)
{
    return convertedPage(
        fragment, [](const graphql::SharedVideosPageFragment& page) { return Video::all(page); });
}

PaginatedCollection<Video> pageFromData(
    const graphql::SeriesVideosQuery::Data::Result::AsSeries::WatchableVideo& data)
{
    // This query's page holds its nodes directly rather than under videos(), so the nodes are
    // converted here instead of through Video::all.
    return convertedPage(data, [](const auto& page) {
        return nodelists::converted(page.nodes(),
            [](const auto& node) { return Video::fromFragment(node.fragments().videoFragment()); });
    });
}

} // namespace tarnvik::api
