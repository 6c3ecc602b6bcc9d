#pragma once

#include "Api/Models/TimeRange.h"
#include "Api/Models/User.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace tarnvik::api::graphql {
class CommentFragment;
}

namespace tarnvik::api {

// One comment on a video, anchored to a span of its timeline: its own span when it opens a thread, the
// span of the comment it answers when it is a reply, and the highlight's when it is on a highlight.
struct Comment {
    QString id;
    QUrl url;
    QDateTime createdAt;
    User author;
    QString bodyHtml;
    TimeRange timeRange;
    bool isDeletableByViewer = false;

    // The span from "parentComment" when present, else from "highlight" when present, else the comment's
    // own "rangeStart" and "rangeEnd", taken as sent.
    static Comment fromFragment(const graphql::CommentFragment& fragment);

    const QString& remoteObjectId() const { return id; }

    friend bool operator==(const Comment&, const Comment&) = default;
};

size_t qHash(const Comment& comment, size_t seed = 0);

} // namespace tarnvik::api
