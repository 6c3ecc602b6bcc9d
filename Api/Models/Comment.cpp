/*
 * Converts a GraphQL comment fragment into a Comment, choosing the timeline span it is anchored
 * to, and hashes every field.
 */
#include "Api/Models/Comment.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"
#include "Api/GraphQL/Fragments/CommentFragment.h"

namespace tarnvik::api {

namespace {

// The order of the tests decides: a reply that also has a highlight takes its parent's span,
// because the parent is tested first. Swapping the tests would move such replies onto the
// highlight's span.
TimeRange commentTimeRange(const graphql::CommentFragment& fragment)
{
    if (const auto parent = fragment.parentComment())
        return TimeRange {parent->rangeStart(), parent->rangeEnd()};
    if (const auto highlight = fragment.highlight())
        return TimeRange {highlight->rangeStart(), highlight->rangeEnd()};
    return TimeRange {fragment.rangeStart(), fragment.rangeEnd()};
}

} // namespace

Comment Comment::fromFragment(const graphql::CommentFragment& fragment)
{
    return converting(u"Comment", [&] {
        return Comment {
            .id = fragment.id(),
            .url = requiredUrl(fragment.url(), u"Comment", u"url"),
            .createdAt = requiredDateTime(fragment.createdAt(), u"Comment", u"createdAt"),
            .author = User::fromFragment(fragment.author().fragments().userFragment()),
            .bodyHtml = fragment.bodyHtml(),
            .timeRange = commentTimeRange(fragment),
            .isDeletableByViewer = fragment.isDeletableByViewer(),
        };
    });
}

size_t qHash(const Comment& comment, size_t seed)
{
    // All seven fields, as the defaulted equality compares them.
    return hashFields(seed, comment.id, comment.url, comment.createdAt, comment.author, comment.bodyHtml,
        comment.timeRange, comment.isDeletableByViewer);
}

} // namespace tarnvik::api
