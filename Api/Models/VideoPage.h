#pragma once

#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/Video.h"

namespace tarnvik::api {

// A page of videos in the list form: a video connection's page (a collection's, series', user's
// videos), or the page of videos shared with the viewer, which converts alike.
PaginatedCollection<Video> pageFromFragment(const graphql::VideoPageFragment& fragment);
PaginatedCollection<Video> pageFromFragment(const graphql::SharedVideosPageFragment& fragment);

} // namespace tarnvik::api
