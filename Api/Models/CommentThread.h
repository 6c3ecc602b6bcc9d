#pragma once

#include "Api/Models/Comment.h"

#include <QList>
#include <QString>

namespace tarnvik::api::graphql {
class CommentThreadFragment;
}

namespace tarnvik::api {

// A comment that opens a thread, with its replies, the viewer's subscription and the subscribers. On
// the timeline it stands where its comment's span ends.
struct CommentThread {
    QString id; // the opening comment's id
    Comment comment;
    QList<Comment> replies; // in the order the service sent them
    bool isSubscribed = false;
    QList<User> subscribers;

    static CommentThread fromFragment(const graphql::CommentThreadFragment& fragment);

    // The opening comment followed by the replies.
    QList<Comment> comments() const;
    // The opening comment's span; replies play no part.
    TimeRange timeRange() const { return comment.timeRange; }
    // After the last reply; no test for duplicates.
    void append(const Comment& reply) { replies.append(reply); }
    // The thread's id or that of any of its comments, compared exactly.
    bool contains(const QString& id) const;
    // "<CommentThread id: t1, timeRange: 1500 — 4200, comments: 3>"
    QString debugDescription() const;

    friend bool operator==(const CommentThread&, const CommentThread&) = default;
};

size_t qHash(const CommentThread& thread, size_t seed = 0);

} // namespace tarnvik::api
