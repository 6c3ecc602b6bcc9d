/*
 * Converts tag fragments into Tag values and a tags answer into a page of them. It also hashes
 * tags and thread subscriptions over every field their defaulted == compares, so equal values hash
 * alike. A tag's count is taken from the total count of its public taggings connection.
 */
#include "Api/Models/Tag.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/GraphQL/Fragments/TagFragment.h"
#include "Api/Models/NodeLists.h"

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

PaginatedCollection<Tag> pageFromData(const graphql::TagsQuery::Data::Channel::Result& data)
{
    return convertedPage(data, [](const graphql::TagsQuery::Data::Channel::Result& page) {
        // Each node converts through its tag fragment, so page elements match single tags.
        return nodelists::converted(
            page.nodes(), [](const auto& node) { return Tag::fromFragment(node.fragments().tagFragment()); });
    });
}

size_t qHash(const ThreadSubscription& subscription, size_t seed)
{
    // A thread subscription is told apart by its id alone.
    return hashFields(seed, subscription.id);
}

} // namespace tarnvik::api
