// The channel's series, one page at a time: where the upload window can send a recording.
#include "Api/Client/APIClient.h"
#include "Api/GraphQL/Queries/AllSeriesQuery.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

QCoro::Task<PaginatedCollection<Series>> APIClient::fetchAllSeries(
    std::optional<QString> after, Cancellation cancellation)
{
    graphql::AllSeriesQuery query(std::move(after));
    const auto data = co_await fetch(query, std::move(cancellation));
    co_return converting(query, [&] {
        const std::optional<graphql::AllSeriesQuery::Data::Channel::Result> result = data.channel().result();
        if (!result)
            throw APIError::invalidResponse();
        return convertedPage(*result, [](const graphql::AllSeriesQuery::Data::Channel::Result& page) {
            return nodelists::converted(page.nodes(),
                [](const auto& node) { return Series::fromFragment(node.fragments().seriesFragment()); });
        });
    });
}

} // namespace tarnvik::api
