// The channel's series, one page at a time (where the upload window can send a recording), and the
// videos of one series.
#include "Api/Client/APIClient.h"
#include "Api/Client/ResponseObjects.h"
#include "Api/GraphQL/Queries/AllSeriesQuery.h"
#include "Api/GraphQL/Queries/SeriesVideosQuery.h"
#include "Api/Models/NodeLists.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

QCoro::Task<PaginatedCollection<Series>> APIClient::fetchAllSeries(
    std::optional<QString> after, Cancellation cancellation)
{
    return request(graphql::AllSeriesQuery(std::move(after)), std::move(cancellation),
        [](const graphql::AllSeriesQuery::Data& data) {
            return convertedPage(required(data.channel().result()), [](const auto& page) {
                return nodelists::converted(page.nodes(),
                    [](const auto& node) { return Series::fromFragment(node.fragments().seriesFragment()); });
            });
        });
}

QCoro::Task<PaginatedCollection<Video>> APIClient::fetchSeriesVideos(
    QString id, std::optional<QString> after, Cancellation cancellation)
{
    // A missing series or list is invalidResponse, not notFound.
    return request(graphql::SeriesVideosQuery(std::move(id), std::move(after)), std::move(cancellation),
        [](const graphql::SeriesVideosQuery::Data& data) {
            return pageFromData(required(required(required(data.result()).asSeries()).watchableVideos()));
        });
}

} // namespace tarnvik::api
