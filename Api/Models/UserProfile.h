#pragma once

#include "Api/GraphQL/Queries/UserQuery.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/User.h"
#include "Api/Models/Video.h"

#include <QUrl>

#include <optional>

namespace tarnvik::api {

// A user's profile page: the user, a larger avatar, the viewer's subscription to the user and three
// pages of videos (uploaded, liked, tagged in), grown as further pages arrive.
struct UserProfile {
    User user;
    std::optional<QUrl> largeAvatarUrl;
    std::optional<bool> isSubscribed; // absent until filled
    std::optional<PaginatedCollection<Video>> videos;
    std::optional<PaginatedCollection<Video>> liked;
    std::optional<PaginatedCollection<Video>> tagged;

    // Only the user; everything else absent.
    explicit UserProfile(User user) : user(std::move(user)) { }

    // The User query's user: the avatar at the larger size when it parses, the subscription, and each
    // page the answer holds (a null page stays absent).
    static UserProfile fromData(const graphql::UserQuery::Data::Channel::User& data);

    const QString& id() const { return user.id; }

    friend bool operator==(const UserProfile&, const UserProfile&) = default;
};

size_t qHash(const UserProfile& profile, size_t seed = 0);

} // namespace tarnvik::api
