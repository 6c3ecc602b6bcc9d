/*
 * Builds a thread from its GraphQL fragment, converting the opening comment, its replies and the
 * subscribers from their own fragments. It also gives the thread's comments as one list, a
 * membership test by id and a debug text. The thread id is copied from the opening comment's
 * fragment, so id and comment.id start out equal, and contains accepts either.
 */
#include "Api/Models/CommentThread.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/GraphQL/Fragments/CommentThreadFragment.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

CommentThread CommentThread::fromFragment(const graphql::CommentThreadFragment& fragment)
{
    return converting(u"CommentThread", [&] {
        return CommentThread {
            .id = fragment.fragments().commentFragment().id(),
            .comment = Comment::fromFragment(fragment.fragments().commentFragment()),
            .replies = nodelists::converted(nodelists::nodesOf(fragment.replies()),
                [](const auto& node) { return Comment::fromFragment(node.fragments().commentFragment()); }),
            .isSubscribed = fragment.viewerIsSubscribed(),
            .subscribers = nodelists::converted(nodelists::nodesOf(fragment.subscribers()),
                [](const auto& node) { return User::fromFragment(node.fragments().userFragment()); }),
        };
    });
}

QList<Comment> CommentThread::comments() const
{
    QList<Comment> all;
    // One slot for the opening comment plus one per reply, so the list fills without growing
    // again.
    all.reserve(replies.size() + 1);
    all.append(comment);
    all.append(replies);
    return all;
}

bool CommentThread::contains(const QString& commentId) const
{
    // Tests the thread id and the opening comment's id first, then each reply in turn until one
    // matches.
    if (commentId == id || commentId == comment.id)
        return true;
    return std::any_of(
        replies.begin(), replies.end(), [&](const Comment& reply) { return reply.id == commentId; });
}

QString CommentThread::debugDescription() const
{
    return QStringLiteral("<CommentThread id: %1, timeRange: %2, comments: %3>")
        .arg(id, timeRange().debugDescription(), QString::number(replies.size() + 1));
}

size_t qHash(const CommentThread& thread, size_t seed)
{
    // The same fields as the defaulted equality.
    return hashFields(
        seed, thread.id, thread.comment, thread.replies, thread.isSubscribed, thread.subscribers);
}

} // namespace tarnvik::api
