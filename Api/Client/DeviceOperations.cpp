// The signed-in device's push-notification token: registered to receive the user's notifications, or
// unregistered at sign-out.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/GraphQL/Mutations/RegisterDeviceMutation.h"
#include "Api/GraphQL/Mutations/UnregisterDeviceMutation.h"

namespace tarnvik::api {

// Registers the token under the given name and platform, then checks the mutation's payload.
QCoro::Task<> APIClient::registerDevice(
    QString name, graphql::DevicePlatform platform, QString token, Cancellation cancellation)
{
    graphql::RegisterDeviceMutation mutation(std::move(name), std::move(platform), std::move(token));
    // Suspends until the response arrives. The cancellation is moved into the request, so it must
    // not be used after this line.
    const auto data = co_await perform(mutation, std::move(cancellation));
    // A payload with errors throws mutationError, and a missing payload counts as done. The check
    // runs inside converting, together with the mutation.
    converting(mutation, [&] { throwPayloadErrors(data.registerDevice()); });
}

QCoro::Task<> APIClient::unregisterDevice(QString token, Cancellation cancellation)
{
    graphql::UnregisterDeviceMutation mutation(std::move(token));
    const auto data = co_await perform(mutation, std::move(cancellation));
    // Applies the same rule to the payload named result: errors throw, and a missing payload is
    // success.
    converting(mutation, [&] { throwPayloadErrors(data.result()); });
}

} // namespace tarnvik::api
