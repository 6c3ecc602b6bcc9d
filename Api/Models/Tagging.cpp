/*
 * Converts tagging fragments into Tagging values, a tag's taggings answer into its public and
 * private pages, and a tagging page into a page of taggings. fromFragment reads the fields into
 * locals in a fixed order and moves them into the result. A missing user throws before the video
 * or comment are converted. The private page may be absent and then becomes an empty page, while
 * the public page is read without a check.
 */
#include "Api/Models/Tagging.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"
#include "Api/GraphQL/Fragments/TaggingFragment.h"
#include "Api/GraphQL/Fragments/TaggingPageFragment.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

Tagging Tagging::fromFragment(const graphql::TaggingFragment& fragment)
{
    return converting(u"Tagging", [&] {
        QString id = fragment.id();
        QDateTime createdAt = requiredDateTime(fragment.createdAt(), u"Tagging", u"createdAt");
        const auto user = fragment.user();
        // Throwing here leaves the rest of the tagging unread.
        if (!user)
            throw ConversionError::missingField(
                u"Tagging", u"user", QStringLiteral("a tagging needs its tagger"));
        User tagger = User::fromFragment(user->fragments().userFragment());
        Video video = Video::fromFragment(fragment.video().fragments().videoFragment());
        std::optional<Comment> comment;
        // A null taggable and one of a non-comment type both leave the comment unset; only a
        // comment is converted.
        if (const auto taggable = fragment.taggable()) {
            if (const auto asComment = taggable->asComment())
                comment = Comment::fromFragment(asComment->fragments().commentFragment());
        }
        // The locals are moved in, so the converted user, video and comment are not copied again.
        return Tagging {
            .id = std::move(id),
            .createdAt = std::move(createdAt),
            .tagger = std::move(tagger),
            .video = std::move(video),
            .comment = std::move(comment),
        };
    });
}

size_t qHash(const Tagging& tagging, size_t seed)
{
    return hashFields(seed, tagging.id, tagging.createdAt, tagging.tagger, tagging.video, tagging.comment);
}

Taggings Taggings::fromData(const graphql::TaggingsQuery::Data::Node::AsTag& data)
{
    return converting(u"Taggings", [&] {
        // Read once so that its absence can be tested before its page fragment is read.
        const auto privateTaggings = data.privateTaggings();
        return Taggings {
            .sharedTaggings = pageFromFragment(data.publicTaggings().fragments().taggingPageFragment()),
            .privateTaggings = privateTaggings
                ? pageFromFragment(privateTaggings->fragments().taggingPageFragment())
                : PaginatedCollection<Tagging>(),
        };
    });
}

size_t qHash(const Taggings& taggings, size_t seed)
{
    return hashFields(seed, taggings.sharedTaggings, taggings.privateTaggings);
}

PaginatedCollection<Tagging> pageFromFragment(const graphql::TaggingPageFragment& fragment)
{
    return convertedPage(fragment, [](const graphql::TaggingPageFragment& page) {
        // Each node converts through its tagging fragment, under the same tagger rule as a single
        // tagging.
        return nodelists::converted(page.nodes(),
            [](const auto& node) { return Tagging::fromFragment(node.fragments().taggingFragment()); });
    });
}

} // namespace tarnvik::api
