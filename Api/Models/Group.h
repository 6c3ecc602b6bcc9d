#pragma once

#include "Api/GraphQL/Queries/GroupsQuery.h"
#include "Api/GraphQL/Queries/UsersAndGroupsQuery.h"
#include "Api/Models/User.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace tarnvik::api::graphql {
class GroupFragment;
}

namespace tarnvik::api {

// A group of the signed-in user's channel, with which a video can be shared.
struct Group {
    QString id;
    QString name;
    std::optional<QString> description;

    static Group fromFragment(const graphql::GroupFragment& fragment);
    // The groups of the channel's group list, in response order; none without its node list.
    static QList<Group> all(const graphql::GroupsQuery::Data::Channel::Group& groups);
    static QList<Group> all(const graphql::UsersAndGroupsQuery::Data::Channel::Group& groups);

    const QString& remoteObjectId() const { return id; }

    // {"id", "name", "description"}; "description" only when present, never as null.
    QJsonObject toJson() const;
    // "id" and "name" are required texts; "description" missing or null is none. Other keys are
    // ignored. Throws util::DecodingError.
    static Group fromJson(const QJsonValue& value, const QString& codingPath = {});

    friend bool operator==(const Group&, const Group&) = default;
};

size_t qHash(const Group& group, size_t seed = 0);

// The channel's users and groups, as one answer.
struct UsersAndGroups {
    QList<User> users;
    QList<Group> groups;

    // Both lists in response order; a list without its nodes is empty.
    static UsersAndGroups fromData(const graphql::UsersAndGroupsQuery::Data::Channel& channel);
};

} // namespace tarnvik::api
