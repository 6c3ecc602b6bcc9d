#pragma once

#include "Api/GraphQL/Queries/NotificationsAllQuery.h"
#include "Api/GraphQL/Schema/SchemaTypes.h"
#include "Api/Models/ObjectContainer.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/User.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnvik::api::graphql {
class NotificationFragment;
class NotificationPageFragment;
} // namespace tarnvik::api::graphql

namespace tarnvik::api {

// A notification about activity that concerns the signed-in user, undone or done, with the object it is
// about. Its state and update time change locally; the service learns of a state change only through the
// API client's mark-done and mark-undone operations.
struct Notification {
    QString id;
    graphql::NotificationState state = graphql::NotificationState::undone;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> body;
    graphql::NotificationReason reason = graphql::NotificationReason::unknown;
    std::optional<User> actor;
    QList<User> participants; // every actor of the notification, in response order
    ObjectContainer object; // the target, also when none of its members is set
    QUrl url;

    static Notification fromFragment(const graphql::NotificationFragment& fragment);

    // A state this client does not know is not done.
    bool isDone() const { return state == graphql::NotificationState::done; }
    // Done becomes undone; anything else, an unknown state included, becomes done.
    void toggleState();
    // Stamps the update time with the current time.
    void touch() { updatedAt = QDateTime::currentDateTimeUtc(); }
    // The identifiers of the target: a video's (also the video of a comment or a highlight), else a
    // collection's, a comment's, a highlight's, a tagging's followed by its video's, a series'; none
    // for a user, a tag or an empty target.
    QStringList viewableIds() const;

    friend bool operator==(const Notification&, const Notification&) = default;
};

size_t qHash(const Notification& notification, size_t seed = 0);

// A page of notifications; the page selects no total count, so totalCount is 0.
PaginatedCollection<Notification> pageFromFragment(const graphql::NotificationPageFragment& fragment);

// The first pages of the user's undone and done notifications, kept apart.
struct Notifications {
    PaginatedCollection<Notification> undone;
    PaginatedCollection<Notification> done;

    // A page the answer leaves out (for a viewer that is no user) is an empty page.
    static Notifications fromData(const graphql::NotificationsAllQuery::Data& data);
};

} // namespace tarnvik::api
