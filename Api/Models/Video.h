#pragma once

#include "Api/GraphQL/Fragments/SharedVideosPageFragment.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"
#include "Api/GraphQL/Schema/SchemaTypes.h"
#include "Api/Models/Annotated.h"
#include "Api/Models/Attachment.h"
#include "Api/Models/Chapter.h"
#include "Api/Models/CollectionDetails.h"
#include "Api/Models/CommentThread.h"
#include "Api/Models/Highlight.h"
#include "Api/Models/Transcript.h"
#include "Api/Models/User.h"
#include "Api/Models/ZoomChatTranscript.h"
#include "Util/AspectRatio.h"

#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::api::graphql {
class VideoNode;
}

namespace tarnvik::api {

// One video of the service. The list form (from VideoFragment: pages, objects that hold a video, the
// upload mutations' answers) leaves the detail fields empty; the detail form (from VideoNode, one video
// fetched whole) fills them.
struct Video {
    QString id;
    QDateTime createdAt;
    QString title;
    qint64 duration = 0; // 0 when the response has none
    QUrl url; // the video's page on the service
    std::optional<QUrl> thumbnailUrl;
    QDateTime presentedAt;
    User uploader;
    bool isEncoded = false;
    graphql::VideoVisibility visibility = graphql::VideoVisibility::draft;
    bool isLiked = false;
    bool isQueued = false;
    std::optional<qint64> lastPlayTime;
    qint64 width = 0;
    qint64 height = 0;
    qint64 highlightsCount = 0; // what the service counts, whatever `highlights` holds
    QString descriptionHtml; // empty in the list form
    std::optional<QUrl> playlistUrl;
    QList<User> taggedUsers;
    std::optional<Transcript> transcript;
    QList<CommentThread> commentThreads; // by their comment's start, ascending
    QList<Highlight> highlights; // by their start, ascending
    QList<CollectionDetails> collections;
    QList<Attachment> attachments;
    QList<User> likedUsers;
    std::optional<ZoomChatTranscript> zoomChatTranscript;
    QList<Chapter> chapters;

    // The list form. Fails on a point in time or a video URL that does not parse; a thumbnail or playlist
    // text that is no URL only leaves that field out.
    static Video fromFragment(const graphql::VideoFragment& fragment);
    // The detail form: the list form's fields from the same map, then every attached list; threads and
    // highlights sorted by their start (stable, so equal starts keep the response order).
    static Video fromFragment(const graphql::VideoNode& fragment);
    // The videos of a page in the list form; none for an absent page or list.
    static QList<Video> all(const std::optional<graphql::VideoPageFragment>& page);
    static QList<Video> all(const std::optional<graphql::SharedVideosPageFragment>& page);

    const QString& remoteObjectId() const { return id; }
    QSizeF size() const { return QSizeF(double(width), double(height)); }
    util::AspectRatio aspectRatio() const { return util::AspectRatio::fromSize(size()); }
    // Only the service's count decides, never the loaded list.
    bool hasHighlights() const { return highlightsCount > 0; }
    // Adds the highlight after every one that starts no later; the count stays the service's.
    void insertHighlight(const Highlight& highlight);
    // The video's URL with the query item "t" of the seconds after its other items, written as the
    // shortest fixed decimal text that reads back as the same number, whole numbers with ".0": 12 gives
    // t=12.0, 75.25 gives t=75.25.
    QUrl timestampUrl(double seconds) const;
    // The comment thread the identifier names (the thread's, its comment's or a reply's id), else the
    // highlight (its own or a comment's id); none when neither holds it.
    std::optional<Annotated> annotation(const QString& identifier) const;
    // "<Video id: v1, title: Weekly demo>"
    QString debugDescription() const;

    // Over 19 of the fields: the link, uploader, size, playlist, transcript, threads and highlights play
    // no part.
    friend bool operator==(const Video& a, const Video& b);
};

size_t qHash(const Video& video, size_t seed = 0);

} // namespace tarnvik::api
