// The lists of videos a viewer browses, a page at a time, and the channel's explore overview.
#include "Api/Client/APIClient.h"
#include "Api/Client/ResponseObjects.h"
#include "Api/GraphQL/Queries/DraftsQuery.h"
#include "Api/GraphQL/Queries/ExploreQuery.h"
#include "Api/GraphQL/Queries/LikedQuery.h"
#include "Api/GraphQL/Queries/PublicVideosQuery.h"
#include "Api/GraphQL/Queries/QueueQuery.h"
#include "Api/GraphQL/Queries/SharedWithMeVideosQuery.h"
#include "Api/GraphQL/Queries/UploadsQuery.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

namespace {

// A list the answer leaves out (a viewer who is no user has none) is an empty page.
template <typename Connection>
PaginatedCollection<Video> videoListPage(const std::optional<Connection>& connection)
{
    // pageOrEmpty returns a default page when the connection is missing. Otherwise the lambda
    // converts the connection that is present.
    return pageOrEmpty(connection, [](const Connection& page) {
        // The branch is chosen at compile time for each connection type. A type that carries a
        // shared-videos page fragment uses that fragment; every other type uses the plain video
        // page fragment, so one helper serves all the lists in this file.
        if constexpr (requires { page.fragments().sharedVideosPageFragment(); })
            return pageFromFragment(page.fragments().sharedVideosPageFragment());
        else
            return pageFromFragment(page.fragments().videoPageFragment());
    });
}

} // namespace

QCoro::Task<PaginatedCollection<Video>> APIClient::fetchUploads(
    std::optional<QString> after, Cancellation cancellation)
{
    // Fetches the viewer's uploaded videos, one page after the cursor. A missing list becomes an
    // empty page.
    return request(graphql::UploadsQuery(std::move(after)), std::move(cancellation),
        [](const graphql::UploadsQuery::Data& data) {
            return videoListPage(data.viewer().uploadedVideos());
        });
}

QCoro::Task<PaginatedCollection<Video>> APIClient::fetchDrafts(
    std::optional<QString> after, Cancellation cancellation)
{
    // Drafts follow the same path as uploads: a missing list is an empty page.
    return request(graphql::DraftsQuery(std::move(after)), std::move(cancellation),
        [](const graphql::DraftsQuery::Data& data) { return videoListPage(data.viewer().draftVideos()); });
}

QCoro::Task<PaginatedCollection<Video>> APIClient::fetchLiked(
    std::optional<QString> after, Cancellation cancellation)
{
    // Fetches liked videos through the same helper, so a viewer with no liked list gets an empty
    // page.
    return request(graphql::LikedQuery(std::move(after)), std::move(cancellation),
        [](const graphql::LikedQuery::Data& data) { return videoListPage(data.viewer().liked()); });
}

QCoro::Task<PaginatedCollection<Video>> APIClient::fetchSharedWithMeVideos(
    std::optional<QString> after, Cancellation cancellation)
{
    // The shared-with-me connection is the one that carries the shared-videos page fragment, so
    // the helper's other branch runs here.
    return request(graphql::SharedWithMeVideosQuery(std::move(after)), std::move(cancellation),
        [](const graphql::SharedWithMeVideosQuery::Data& data) {
            return videoListPage(data.viewer().sharedWithMeVideos());
        });
}

// Takes a whole Pagination instead of a cursor. Only its endCursor is sent, and when either the
// Pagination or its endCursor is missing, no cursor is sent.
QCoro::Task<PaginatedCollection<Video>> APIClient::fetchRecentVideos(
    std::optional<Pagination> after, Cancellation cancellation)
{
    // The channel's recent videos are its public ones, after the end cursor of the page shown so far.
    return request(graphql::PublicVideosQuery(after ? after->endCursor : std::nullopt),
        std::move(cancellation), [](const graphql::PublicVideosQuery::Data& data) {
            // Reads the channel's public videos, not the viewer's, and a missing connection still
            // becomes an empty page.
            return videoListPage(data.channel().publicVideos());
        });
}

QCoro::Task<PaginatedCollection<QueueItem>> APIClient::fetchQueue(
    graphql::QueueOrder order, std::optional<QString> after, Cancellation cancellation)
{
    // Fetches the viewer's queue in the given order, after the given cursor.
    return request(graphql::QueueQuery(std::move(order), std::move(after)), std::move(cancellation),
        [](const graphql::QueueQuery::Data& data) {
            const auto queue = data.viewer().queueItems();
            // Unlike the other lists, a queue that is present but has no nodes also becomes an
            // empty page, not just a missing queue.
            if (!queue || !queue->nodes())
                return PaginatedCollection<QueueItem>();
            // pageFromData converts the queue connection itself, not a fragment of it.
            return pageFromData(*queue);
        });
}

// Fetches the explore overview in one query; Explore::fromData reads what it needs from the whole
// answer.
QCoro::Task<Explore> APIClient::fetchExplore(Cancellation cancellation)
{
    return request(graphql::ExploreQuery(), std::move(cancellation),
        [](const graphql::ExploreQuery::Data& data) { return Explore::fromData(data); });
}

} // namespace tarnvik::api
