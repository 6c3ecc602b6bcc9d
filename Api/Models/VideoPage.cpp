#include "Api/Models/VideoPage.h"

#include "Api/GraphQL/Fragments/SharedVideosPageFragment.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"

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

} // namespace tarnvik::api
