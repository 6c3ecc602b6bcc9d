#pragma once

#include "Api/GraphQL/Queries/SeriesVideosQuery.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/Video.h"

namespace tarnvik::api {

// A page of videos in the list form: a video connection's page (a collection's, series', user's
// videos), or the page of videos shared with the viewer, which converts alike.
PaginatedCollection<Video> pageFromFragment(const graphql::VideoPageFragment& fragment);
PaginatedCollection<Video> pageFromFragment(const graphql::SharedVideosPageFragment& fragment);
// A page of a series' watchable videos, which the SeriesVideos query selects without the page fragment.
PaginatedCollection<Video> pageFromData(
    const graphql::SeriesVideosQuery::Data::Result::AsSeries::WatchableVideo& data);

} // namespace tarnvik::api
