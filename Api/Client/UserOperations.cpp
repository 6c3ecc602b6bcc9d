// The people of the channel: profiles, users and groups, who can be mentioned, and a user's videos.
#include "Api/Client/APIClient.h"
#include "Api/Client/ResponseObjects.h"
#include "Api/GraphQL/Queries/GroupsQuery.h"
#include "Api/GraphQL/Queries/MentionableUsersQuery.h"
#include "Api/GraphQL/Queries/UserQuery.h"
#include "Api/GraphQL/Queries/UserVideosQuery.h"
#include "Api/GraphQL/Queries/UsersAndGroupsQuery.h"
#include "Api/Models/NodeLists.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

QCoro::Task<UserProfile> APIClient::fetchUser(QString id, Cancellation cancellation)
{
    // An identifier the channel does not know gives a null user: invalidResponse, not notFound.
    return request(
        graphql::UserQuery(std::move(id)), std::move(cancellation), [](const graphql::UserQuery::Data& data) {
            // required throws when the channel returns no user for the id.
            return UserProfile::fromData(required(data.channel().user()));
        });
}

QCoro::Task<UsersAndGroups> APIClient::fetchUsersAndGroups(Cancellation cancellation)
{
    return request(graphql::UsersAndGroupsQuery(), std::move(cancellation),
        [](const graphql::UsersAndGroupsQuery::Data& data) {
            // Users and groups come together in one query, built from the channel object as a
            // whole.
            return UsersAndGroups::fromData(data.channel());
        });
}

QCoro::Task<QList<Group>> APIClient::fetchGroups(Cancellation cancellation)
{
    // Group::all converts the channel's group list exactly as the answer returns it.
    return request(graphql::GroupsQuery(), std::move(cancellation),
        [](const graphql::GroupsQuery::Data& data) { return Group::all(data.channel().groups()); });
}

QCoro::Task<QList<User>> APIClient::fetchMentionableUsers(QString query, Cancellation cancellation)
{
    // Only nodes of the type User: their view as a user exists exactly then.
    return request(graphql::MentionableUsersQuery(std::move(query)), std::move(cancellation),
        [](const graphql::MentionableUsersQuery::Data& data) {
            // nodesOf takes the connection's nodes, and kept drops every node the converter maps
            // to nullopt. Nodes of other types are therefore skipped, not reported as errors.
            return nodelists::kept(
                nodelists::nodesOf(data.channel().mentionableUsers()), [](const auto& node) {
                    const auto user = node.asUser();
                    // asUser gives a value only for a User node. Wrapping the model in an optional
                    // lets kept filter out the rest.
                    return user ? std::optional(User::fromFragment(user->fragments().userFragment()))
                                : std::nullopt;
                });
        });
}

// Returns one page of the user's videos after the given cursor.
QCoro::Task<PaginatedCollection<Video>> APIClient::fetchUserVideos(
    QString id, std::optional<QString> after, Cancellation cancellation)
{
    return request(graphql::UserVideosQuery(std::move(id), std::move(after)), std::move(cancellation),
        [](const graphql::UserVideosQuery::Data& data) {
            // Both the user and its videos connection must be present, and either one missing
            // throws invalidResponse.
            const auto videos = required(required(data.channel().user()).videos());
            return pageFromFragment(videos.fragments().videoPageFragment());
        });
}

} // namespace tarnvik::api
