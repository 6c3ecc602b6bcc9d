/*
 * Builds a user's profile page from the User query's user. It takes the user from its user
 * fragment, the larger avatar when it parses, the subscription state, and up to three video pages,
 * each converted through pageFromFragment. The hash covers every field that equality compares.
 */
#include "Api/Models/UserProfile.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/StrictUrl.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"
#include "Api/Models/VideoPage.h"

namespace tarnvik::api {

namespace {

template <typename Field>
std::optional<PaginatedCollection<Video>> profileVideoPage(const std::optional<Field>& field)
{
    // A null page in the answer stays absent instead of becoming an empty collection.
    if (!field)
        return std::nullopt;
    return pageFromFragment(field->fragments().videoPageFragment());
}

} // namespace

UserProfile UserProfile::fromData(const graphql::UserQuery::Data::Channel::User& data)
{
    return converting(u"UserProfile", [&] {
        // Starts from the user alone; the remaining fields are filled one by one below.
        UserProfile profile(User::fromFragment(data.fragments().userFragment()));
        profile.largeAvatarUrl = parseStrictUrl(data.largeAvatarUrl());
        profile.isSubscribed = data.viewerIsSubscribed();
        profile.videos = profileVideoPage(data.videos());
        profile.liked = profileVideoPage(data.liked());
        profile.tagged = profileVideoPage(data.tagged());
        return profile;
    });
}

size_t qHash(const UserProfile& profile, size_t seed)
{
    return hashFields(seed, profile.user, profile.largeAvatarUrl, profile.isSubscribed, profile.videos,
        profile.liked, profile.tagged);
}

} // namespace tarnvik::api
