// Finding things on the service: a search of one kind of object, and an object by id or address.
#include "Api/Client/APIClient.h"
#include "Api/Client/ResponseObjects.h"
#include "Api/GraphQL/Queries/ObjectByUrlQuery.h"
#include "Api/GraphQL/Queries/ObjectQuery.h"
#include "Api/GraphQL/Queries/SearchQuery.h"

namespace tarnvik::api {

QCoro::Task<SearchResults> APIClient::search(
    SearchRequest searchRequest, std::optional<QString> after, Cancellation cancellation)
{
    graphql::SearchQuery query(searchRequest.query, searchType(searchRequest.scope), std::move(after));
    // searchRequest is copied into the converter so that the results carry the request they
    // answer.
    return request(
        std::move(query), std::move(cancellation), [searchRequest](const graphql::SearchQuery::Data& data) {
            const auto found = data.channel().search();
            // A channel answer without a search result yields empty results that still carry the
            // request, not an error.
            if (!found)
                return SearchResults {.request = searchRequest, .items = {}, .pagination = {}};
            return SearchResults::fromData(*found, searchRequest,
                Pagination::fromFragment(found->pageInfo().fragments().pageInfoFragment()));
        });
}

QCoro::Task<ObjectContainer> APIClient::fetchRemoteObject(
    const RemoteObjectIdentifier& identifier, Cancellation cancellation)
{
    // When no id is present the url overload is used. The identifier must then hold a url, because
    // its pointer is dereferenced.
    if (const QString* id = identifier.id())
        return fetchRemoteObject(*id, std::move(cancellation));
    return fetchRemoteObject(*identifier.url(), std::move(cancellation));
}

QCoro::Task<ObjectContainer> APIClient::fetchRemoteObject(QString id, Cancellation cancellation)
{
    // A missing object is invalidResponse here, not notFound.
    return request(graphql::ObjectQuery(std::move(id)), std::move(cancellation),
        [](const graphql::ObjectQuery::Data& data) {
            // required throws invalidResponse for a null node; otherwise the node's object
            // fragment becomes the container.
            return ObjectContainer::fromFragment(required(data.node()).fragments().objectFragment());
        });
}

QCoro::Task<ObjectContainer> APIClient::fetchRemoteObject(const QUrl& url, Cancellation cancellation)
{
    // The url is sent in its encoded form, turned from UTF-8 bytes into a string.
    return request(graphql::ObjectByUrlQuery(QString::fromUtf8(url.toEncoded())), std::move(cancellation),
        [](const graphql::ObjectByUrlQuery::Data& data) {
            // A null item throws invalidResponse, the same as a null node in the lookup by id.
            return ObjectContainer::fromFragment(required(data.item()).fragments().objectFragment());
        });
}

} // namespace tarnvik::api
