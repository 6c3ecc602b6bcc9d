// The signed-in account: who the viewer is and which channel the session belongs to, and the device's
// push-notification token.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/GraphQL/Mutations/RegisterDeviceMutation.h"
#include "Api/GraphQL/Mutations/UnregisterDeviceMutation.h"
#include "Api/GraphQL/Queries/ViewerQuery.h"

namespace tarnvik::api {

// The viewer channel is built straight from the whole query data. No presence check happens here,
// unlike the video operations.
QCoro::Task<ViewerChannel> APIClient::fetchViewer(Cancellation cancellation)
{
    return request(graphql::ViewerQuery(), std::move(cancellation),
        [](const graphql::ViewerQuery::Data& data) { return ViewerChannel::fromData(data); });
}

// The result lambda returns nothing. Its only job is to pass the registerDevice payload to
// throwPayloadErrors, so the task completes only when that call returns normally.
QCoro::Task<> APIClient::registerDevice(
    QString name, graphql::DevicePlatform platform, QString token, Cancellation cancellation)
{
    return request(graphql::RegisterDeviceMutation(std::move(name), std::move(platform), std::move(token)),
        std::move(cancellation),
        [](const graphql::RegisterDeviceMutation::Data& data) { throwPayloadErrors(data.registerDevice()); });
}

// resultPayloadChecked serves as the whole result handler, in place of a lambda like the one
// registerDevice uses.
QCoro::Task<> APIClient::unregisterDevice(QString token, Cancellation cancellation)
{
    return request(
        graphql::UnregisterDeviceMutation(std::move(token)), std::move(cancellation), resultPayloadChecked);
}

} // namespace tarnvik::api
