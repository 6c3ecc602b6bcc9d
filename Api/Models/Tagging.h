#pragma once

#include "Api/GraphQL/Queries/TaggingsQuery.h"
#include "Api/Models/Comment.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/User.h"
#include "Api/Models/Video.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarnvik::api::graphql {
class TaggingFragment;
class TaggingPageFragment;
} // namespace tarnvik::api::graphql

namespace tarnvik::api {

// One tagging: a tag attached by a user to a video, tied to a comment when the tagged object is one.
struct Tagging {
    QString id;
    QDateTime createdAt;
    User tagger;
    Video video;
    std::optional<Comment> comment;

    // A tagging needs its tagger: a null "user" fails like a missing required field. A "taggable" of
    // any type but a comment gives no comment.
    static Tagging fromFragment(const graphql::TaggingFragment& fragment);

    friend bool operator==(const Tagging&, const Tagging&) = default;
};

size_t qHash(const Tagging& tagging, size_t seed = 0);

// The public and the private taggings of one tag.
struct Taggings {
    PaginatedCollection<Tagging> sharedTaggings;
    PaginatedCollection<Tagging> privateTaggings;

    // The first page of each: the public page as sharedTaggings, the private page or, when the answer
    // has none, an empty page.
    static Taggings fromData(const graphql::TaggingsQuery::Data::Node::AsTag& data);

    friend bool operator==(const Taggings&, const Taggings&) = default;
};

size_t qHash(const Taggings& taggings, size_t seed = 0);

// A page of taggings.
PaginatedCollection<Tagging> pageFromFragment(const graphql::TaggingPageFragment& fragment);

} // namespace tarnvik::api
