// The signed-in account: who the viewer is and which channel the session belongs to, and the device's
// push-notification token.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/GraphQL/Mutations/RegisterDeviceMutation.h"
#include "Api/GraphQL/Mutations/UnregisterDeviceMutation.h"
#include "Api/GraphQL/Queries/ViewerQuery.h"

namespace tarnvik::api {

QCoro::Task<ViewerChannel> APIClient::fetchViewer(Cancellation cancellation)
{
    graphql::ViewerQuery query;
    const auto data = co_await fetch(query, std::move(cancellation));
    co_return converting(query, [&] { return ViewerChannel::fromData(data); });
}

QCoro::Task<> APIClient::registerDevice(
    QString name, graphql::DevicePlatform platform, QString token, Cancellation cancellation)
{
    graphql::RegisterDeviceMutation mutation(std::move(name), std::move(platform), std::move(token));
    const auto data = co_await perform(mutation, std::move(cancellation));
    converting(mutation, [&] { throwPayloadErrors(data.registerDevice()); });
}

QCoro::Task<> APIClient::unregisterDevice(QString token, Cancellation cancellation)
{
    graphql::UnregisterDeviceMutation mutation(std::move(token));
    const auto data = co_await perform(mutation, std::move(cancellation));
    converting(mutation, [&] { throwPayloadErrors(data.result()); });
}

} // namespace tarnvik::api
