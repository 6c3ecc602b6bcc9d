/*
 * Converts channel groups between three forms: the fragments of the groups and users-and-groups
 * queries, a stored JSON object, and the model, and hashes them. Both query shapes go through
 * groupsOfList, which skips null nodes and keeps response order. UsersAndGroups pairs a users
 * list, built the same way, with that group conversion. toJson and fromJson round-trip every
 * field, with an absent description left out on write and read back as none.
 */
#include "Api/Models/Group.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/StoredJson.h"
#include "Api/GraphQL/Fragments/GroupFragment.h"
#include "Api/GraphQL/Fragments/UserFragment.h"
#include "Api/Models/NodeLists.h"
#include "Util/DecodingError.h"

namespace tarnvik::api {

namespace {

// Templated because the two queries give distinct group-list types with the same nodes() accessor;
// an absent node list gives an empty list.
template <typename Groups>
QList<Group> groupsOfList(const Groups& groups)
{
    return nodelists::converted(groups.nodes(),
        [](const auto& node) { return Group::fromFragment(node.fragments().groupFragment()); });
}

} // namespace

Group Group::fromFragment(const graphql::GroupFragment& fragment)
{
    return converting(u"Group", [&] {
        return Group {.id = fragment.id(), .name = fragment.name(), .description = fragment.description()};
    });
}

QList<Group> Group::all(const graphql::GroupsQuery::Data::Channel::Group& groups)
{
    return groupsOfList(groups);
}

QList<Group> Group::all(const graphql::UsersAndGroupsQuery::Data::Channel::Group& groups)
{
    return groupsOfList(groups);
}

UsersAndGroups UsersAndGroups::fromData(const graphql::UsersAndGroupsQuery::Data::Channel& channel)
{
    return converting(u"UsersAndGroups", [&] {
        return UsersAndGroups {
            .users = nodelists::converted(channel.users().nodes(),
                [](const auto& node) { return User::fromFragment(node.fragments().userFragment()); }),
            .groups = Group::all(channel.groups()),
        };
    });
}

QJsonObject Group::toJson() const
{
    // id and name are always written, even when empty.
    QJsonObject object {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    storedjson::insertIfPresent(object, QStringLiteral("description"), description);
    return object;
}

Group Group::fromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonObject object = util::json::requireObject(value, codingPath);
    return Group {
        .id = util::json::requireString(object, QStringLiteral("id"), codingPath),
        .name = util::json::requireString(object, QStringLiteral("name"), codingPath),
        .description = storedjson::optionalString(object, QStringLiteral("description"), codingPath),
    };
}

// Hashes exactly the fields the defaulted operator== compares, so equal groups hash alike.
size_t qHash(const Group& group, size_t seed)
{
    return hashFields(seed, group.id, group.name, group.description);
}

} // namespace tarnvik::api
