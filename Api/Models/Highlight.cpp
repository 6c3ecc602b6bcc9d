/*
 * Converts a highlight fragment into the model, checks comment membership, formats a debug line
 * and hashes. The conversion passes url and createdAt through requiredUrl and requiredDateTime
 * under the Highlight label. It converts the author, the comments and the subscribers through the
 * User and Comment conversions, with null nodes dropped. It pairs rangeStart and rangeEnd into a
 * TimeRange.
 */
#include "Api/Models/Highlight.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"
#include "Api/GraphQL/Fragments/HighlightFragment.h"
#include "Api/Models/DebugText.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

Highlight Highlight::fromFragment(const graphql::HighlightFragment& fragment)
{
    return converting(u"Highlight", [&] {
        return Highlight {
            .id = fragment.id(),
            .url = requiredUrl(fragment.url(), u"Highlight", u"url"),
            .createdAt = requiredDateTime(fragment.createdAt(), u"Highlight", u"createdAt"),
            .title = fragment.highlightTitle(),
            .author = User::fromFragment(fragment.author().fragments().userFragment()),
            .comments = nodelists::converted(nodelists::nodesOf(fragment.comments()),
                [](const auto& node) { return Comment::fromFragment(node.fragments().commentFragment()); }),
            .isSubscribed = fragment.viewerIsSubscribed(),
            .subscribers = nodelists::converted(nodelists::nodesOf(fragment.subscribers()),
                [](const auto& node) { return User::fromFragment(node.fragments().userFragment()); }),
            .timeRange = TimeRange {fragment.rangeStart(), fragment.rangeEnd()},
        };
    });
}

bool Highlight::contains(const QString& commentId) const
{
    // The highlight's own id is checked first, then each comment's in order, stopping at the first
    // match; for highlight h1 with comments c1 and c2, both "h1" and "c2" are found.
    return commentId == id || std::any_of(comments.begin(), comments.end(), [&](const Comment& comment) {
        return comment.id == commentId;
    });
}

QString Highlight::debugDescription() const
{
    // Only the author's name and the comment count appear; the comments and subscribers themselves
    // are left out.
    return QStringLiteral("<Highlight id: %1, timeRange: %2, title: %3, author: %4, comments: %5>")
        .arg(id, timeRange.debugDescription(), optionalDebugText(title), author.name,
            QString::number(comments.size()));
}

size_t qHash(const Highlight& highlight, size_t seed)
{
    // Every field is hashed, including the nested author, comments and subscribers, in line with
    // the defaulted operator==.
    return hashFields(seed, highlight.id, highlight.url, highlight.createdAt, highlight.title,
        highlight.author, highlight.comments, highlight.isSubscribed, highlight.subscribers,
        highlight.timeRange);
}

} // namespace tarnvik::api
