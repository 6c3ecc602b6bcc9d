// The viewer's notifications: reading them, and marking them done or undone.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/Client/ResponseObjects.h"
#include "Api/GraphQL/Mutations/MarkAllNotificationsDoneMutation.h"
#include "Api/GraphQL/Mutations/MarkNotificationsDoneMutation.h"
#include "Api/GraphQL/Mutations/MarkNotificationsUndoneMutation.h"
#include "Api/GraphQL/Queries/NotificationsAllQuery.h"
#include "Api/GraphQL/Queries/NotificationsQuery.h"

namespace tarnvik::api {

namespace {

// Every id in list order, duplicates kept.
QStringList notificationIds(const QList<Notification>& notifications)
{
    QStringList ids;
    // Reserving the full size up front means appending one id per notification never regrows the
    // list.
    ids.reserve(notifications.size());
    for (const Notification& notification : notifications)
        ids.append(notification.id);
    return ids;
}

} // namespace

// Marks every notification of the viewer done in a single mutation that takes no arguments.
// Payload errors throw mutationError.
QCoro::Task<> APIClient::markAllNotificationsDone(Cancellation cancellation)
{
    return request(
        graphql::MarkAllNotificationsDoneMutation(), std::move(cancellation), resultPayloadChecked);
}

// Sends the ids exactly as given, with no removal of duplicates and no check for emptiness, so an
// empty list still makes a request.
QCoro::Task<> APIClient::markNotificationsDone(QStringList notificationIds, Cancellation cancellation)
{
    return request(graphql::MarkNotificationsDoneMutation(std::move(notificationIds)),
        std::move(cancellation), resultPayloadChecked);
}

// Extracts the ids in list order and delegates to the id-list overload, so both overloads share
// one request path.
QCoro::Task<> APIClient::markNotificationsDone(
    const QList<Notification>& notifications, Cancellation cancellation)
{
    return markNotificationsDone(notificationIds(notifications), std::move(cancellation));
}

QCoro::Task<> APIClient::markNotificationsUndone(
    const QList<Notification>& notifications, Cancellation cancellation)
{
    // Undoing has no id-list overload, so the ids come from notificationIds in the same way as for
    // marking done.
    return request(graphql::MarkNotificationsUndoneMutation(notificationIds(notifications)),
        std::move(cancellation), resultPayloadChecked);
}

QCoro::Task<Notifications> APIClient::fetchAllNotifications(Cancellation cancellation)
{
    // Reads the whole notification set in one query, and Notifications::fromData builds the model
    // from the full answer.
    return request(graphql::NotificationsAllQuery(), std::move(cancellation),
        [](const graphql::NotificationsAllQuery::Data& data) { return Notifications::fromData(data); });
}

QCoro::Task<PaginatedCollection<Notification>> APIClient::fetchNotifications(
    graphql::NotificationState state, std::optional<QString> afterCursor, Cancellation cancellation)
{
    // Fetches one page of notifications in the given state, after afterCursor when it is set.
    return request(graphql::NotificationsQuery(std::move(state), std::move(afterCursor)),
        std::move(cancellation), [](const graphql::NotificationsQuery::Data& data) {
            // When the answer has no notifications connection, pageOrEmpty returns an empty page
            // instead of an error.
            return pageOrEmpty(data.viewer().notifications(), [](const auto& page) {
                return pageFromFragment(page.fragments().notificationPageFragment());
            });
        });
}

} // namespace tarnvik::api
