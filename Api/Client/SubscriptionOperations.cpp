// What the viewer follows by id: collections, and anything subscribable (series, tags).
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/GraphQL/Mutations/SubscribeToCollectionMutation.h"
#include "Api/GraphQL/Mutations/SubscribeToSubscribableMutation.h"
#include "Api/GraphQL/Mutations/UnsubscribeFromCollectionMutation.h"
#include "Api/GraphQL/Mutations/UnsubscribeFromSubscribableMutation.h"

namespace tarnvik::api {

// Follows a collection by its id. resultPayloadChecked throws mutationError on payload errors and
// accepts a missing payload.
QCoro::Task<> APIClient::subscribeToCollection(QString collectionId, Cancellation cancellation)
{
    return request(graphql::SubscribeToCollectionMutation(std::move(collectionId)), std::move(cancellation),
        resultPayloadChecked);
}

QCoro::Task<> APIClient::unsubscribeFromCollection(QString collectionId, Cancellation cancellation)
{
    return request(graphql::UnsubscribeFromCollectionMutation(std::move(collectionId)),
        std::move(cancellation), resultPayloadChecked);
}

// A single mutation serves every subscribable kind, and the id alone selects the object.
QCoro::Task<> APIClient::subscribeToSubscribableId(QString id, Cancellation cancellation)
{
    return request(graphql::SubscribeToSubscribableMutation(std::move(id)), std::move(cancellation),
        resultPayloadChecked);
}

// Mirrors subscribing, with the same payload rule: errors throw mutationError and a missing
// payload is done.
QCoro::Task<> APIClient::unsubscribeFromSubscribableId(QString id, Cancellation cancellation)
{
    return request(graphql::UnsubscribeFromSubscribableMutation(std::move(id)), std::move(cancellation),
        resultPayloadChecked);
}

// The caller passes the current state: true unsubscribes and false subscribes. A failure in either
// call propagates out of the co_await.
QCoro::Task<Success> APIClient::toggleSubscriptionOf(QString id, bool isSubscribed, Cancellation cancellation)
{
    if (isSubscribed)
        co_await unsubscribeFromSubscribableId(std::move(id), std::move(cancellation));
    else
        co_await subscribeToSubscribableId(std::move(id), std::move(cancellation));
    // Success is returned only after the chosen mutation has completed without throwing.
    co_return Success();
}

} // namespace tarnvik::api
