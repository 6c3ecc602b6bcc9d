#pragma once

#include "Api/GraphQL/Fragments/ObjectFragment.h"
#include "Api/Models/CollectionItem.h"
#include "Api/Models/Comment.h"
#include "Api/Models/Highlight.h"
#include "Api/Models/Series.h"
#include "Api/Models/Tag.h"
#include "Api/Models/Tagging.h"
#include "Api/Models/User.h"
#include "Api/Models/Video.h"

#include <optional>

namespace tarnvik::api::graphql {
class NotificationItemFragment;
}

namespace tarnvik::api {

// An object whose kind only the answer tells: one fetched by identifier or address, or the target of a
// notification. A conversion sets the member of the object's kind and those of what it carries: a
// video's series; a comment's or highlight's video and that video's series. An object of another kind
// leaves every member absent and logs one error line. Afterwards the members may be changed freely.
struct ObjectContainer {
    std::optional<Video> video;
    std::optional<CollectionItem> collectionItem;
    std::optional<User> user;
    std::optional<Tag> tag;
    std::optional<Tagging> tagging;
    std::optional<Series> series;
    std::optional<Comment> comment;
    std::optional<Highlight> highlight;

    // An object fetched by identifier or address: a video, collection, user, comment, highlight, tag or
    // series. Never fails on the object's kind; a required field missing inside a known kind does.
    static ObjectContainer fromFragment(const std::optional<graphql::ObjectFragment>& fragment);
    // A notification's target: a video, collection, comment, tagging or series.
    static ObjectContainer fromFragment(const graphql::NotificationItemFragment& fragment);

    friend bool operator==(const ObjectContainer&, const ObjectContainer&) = default;
};

size_t qHash(const ObjectContainer& container, size_t seed = 0);

} // namespace tarnvik::api
