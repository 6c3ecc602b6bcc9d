#include "Api/Models/Tag.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/GraphQL/Fragments/TagFragment.h"

namespace tarnvik::api {

Tag Tag::fromFragment(const graphql::TagFragment& fragment)
{
    return converting(u"Tag", [&] {
        return Tag {
            .id = fragment.id(),
            .name = fragment.name(),
            .count = fragment.publicTaggings().totalCount(),
            .taggableHtml = fragment.taggableHtml(),
            .isSubscribed = fragment.viewerIsSubscribed(),
        };
    });
}

size_t qHash(const Tag& tag, size_t seed)
{
    return hashFields(seed, tag.id, tag.name, tag.count, tag.taggableHtml, tag.isSubscribed);
}

size_t qHash(const ThreadSubscription& subscription, size_t seed)
{
    return hashFields(seed, subscription.id);
}

} // namespace tarnvik::api
