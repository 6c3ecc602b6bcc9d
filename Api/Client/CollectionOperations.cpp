// The channel's collections: one opened, its videos, the whole list with ancestors, and the top level.
#include "Api/Client/APIClient.h"
#include "Api/Client/ResponseObjects.h"
#include "Api/GraphQL/Queries/CollectionQuery.h"
#include "Api/GraphQL/Queries/CollectionVideosQuery.h"
#include "Api/GraphQL/Queries/CollectionsQuery.h"
#include "Api/GraphQL/Queries/TopLevelCollectionsQuery.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

QCoro::Task<Collection> APIClient::fetchCollection(QString id, Cancellation cancellation)
{
    return request(graphql::CollectionQuery(std::move(id)), std::move(cancellation),
        [](const graphql::CollectionQuery::Data& data) {
            const auto collection = required(presentOr(data.node(), APIError::notFound()).asCollection());
            return Collection::fromFragment(collection.fragments().collectionFragment());
        });
}

QCoro::Task<PaginatedCollection<Video>> APIClient::fetchCollectionVideos(
    QString id, std::optional<QString> after, Cancellation cancellation)
{
    // Anything but a collection with a video list (no object, another kind) has no videos to show.
    return request(graphql::CollectionVideosQuery(std::move(id), std::move(after)), std::move(cancellation),
        [](const graphql::CollectionVideosQuery::Data& data) {
            const auto node = data.node();
            const auto collection = node ? node->asCollection() : std::nullopt;
            return pageOrEmpty(collection ? collection->videos() : std::nullopt,
                [](const auto& page) { return pageFromFragment(page.fragments().videoPageFragment()); });
        });
}

QCoro::Task<PaginatedCollection<CollectionItem>> APIClient::fetchCollections(
    std::optional<QString> after, Cancellation cancellation)
{
    return request(graphql::CollectionsQuery(std::move(after)), std::move(cancellation),
        [](const graphql::CollectionsQuery::Data& data) {
            const auto collections = required(data.channel().collections());
            if (!collections.nodes())
                throw APIError::invalidResponse();
            return pageFromData(collections);
        });
}

QCoro::Task<TopLevelCollections> APIClient::fetchTopLevelCollections(
    std::optional<QString> after, Cancellation cancellation)
{
    // Only the first page asks for the videos shared with the viewer.
    const bool isFirstPage = !after;
    return request(graphql::TopLevelCollectionsQuery(std::move(after), isFirstPage), std::move(cancellation),
        [](const graphql::TopLevelCollectionsQuery::Data& data) {
            return TopLevelCollections::fromData(data);
        });
}

} // namespace tarnvik::api
