#pragma once

#include "Api/Models/Comment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::api::graphql {
class HighlightFragment;
}

namespace tarnvik::api {

// A marked span of a video with an optional title and a discussion of its own: the comments written on
// it, the viewer's subscription and the subscribers.
struct Highlight {
    QString id;
    QUrl url;
    QDateTime createdAt;
    std::optional<QString> title;
    User author;
    QList<Comment> comments;
    bool isSubscribed = false;
    QList<User> subscribers;
    TimeRange timeRange;

    static Highlight fromFragment(const graphql::HighlightFragment& fragment);

    const QString& remoteObjectId() const { return id; }
    bool hasComments() const { return !comments.isEmpty(); }
    // After the last comment; no test for duplicates.
    void append(const Comment& comment) { comments.append(comment); }
    // The highlight's id or that of any of its comments, compared exactly.
    bool contains(const QString& id) const;
    // "<Highlight id: h1, timeRange: 1500 — 4200, title: Optional("Intro"), author: Ann, comments: 2>"
    QString debugDescription() const;

    friend bool operator==(const Highlight&, const Highlight&) = default;
};

size_t qHash(const Highlight& highlight, size_t seed = 0);

} // namespace tarnvik::api
