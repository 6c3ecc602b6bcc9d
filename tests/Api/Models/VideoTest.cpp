// Videos in their list and detail forms, their equality over 19 fields, and their derived values.
#include "Api/Models/Video.h"

#include "Api/GraphQL/Fragments/VideoFragment.h"
#include "Api/GraphQL/Fragments/VideoNode.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"
#include "Api/GraphQL/Queries/VideoQuery.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Builds the list form of a video from the VideoFragment fixture, or from an edited copy of it.
Video listedVideo(const QJsonObject& json = listedVideoJson())
{
    return Video::fromFragment(checkedFragment<graphql::VideoFragment>(json));
}

QJsonObject videoNodeJson()
{
    return dataObject(QStringLiteral("models/VideoNode.json"));
}

// Builds the detail form from the VideoNode fixture. It carries the fields the list form leaves
// empty.
Video detailedVideo(const QJsonObject& json = videoNodeJson())
{
    return Video::fromFragment(checkedFragment<graphql::VideoNode>(json));
}

// Collects the id of each element in order, so the tests can check both order and duplicates.
QStringList idsOf(const auto& items)
{
    QStringList ids;
    for (const auto& item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

// Checks the list-form conversion field by field against the VideoFragment fixture.
TEST(VideoTest, ListFormLeavesTheDetailsEmpty)
{
    const Video video = listedVideo();
    EXPECT_EQ(video.id, QStringLiteral("V7"));
    EXPECT_EQ(video.createdAt, QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC));
    EXPECT_EQ(video.url, QUrl(QStringLiteral("https://acme.tarnvik.example/videos/7")));
    EXPECT_EQ(video.thumbnailUrl, QUrl(QStringLiteral("https://cdn.tarnvik.example/thumbs/7.jpg")));
    EXPECT_EQ(video.duration, 102);
    EXPECT_EQ(video.visibility, graphql::VideoVisibility::linkOnly);
    EXPECT_EQ(video.uploader.email, QStringLiteral("person7@acme.example"));
    EXPECT_EQ(idsOf(video.taggedUsers), QStringList {QStringLiteral("U17")});
    // Size and aspect ratio come from the stored width and height, 1920 by 1080.
    EXPECT_EQ(video.size(), QSizeF(1920, 1080));
    EXPECT_EQ(video.aspectRatio(), (util::AspectRatio {1920, 1080}));
    // The debug text shows only the id and the title.
    EXPECT_EQ(video.debugDescription(), QStringLiteral("<Video id: V7, title: Weekly demo 7>"));

    EXPECT_TRUE(video.descriptionHtml.isEmpty());
    EXPECT_FALSE(video.transcript.has_value());
    EXPECT_FALSE(video.zoomChatTranscript.has_value());
    EXPECT_TRUE(video.commentThreads.isEmpty() && video.highlights.isEmpty() && video.collections.isEmpty()
        && video.attachments.isEmpty() && video.likedUsers.isEmpty() && video.chapters.isEmpty());
    // The service's count alone says whether there are highlights.
    EXPECT_EQ(video.highlightsCount, 1);
    // hasHighlights is true while the highlights list stays empty, because it reads the count, not
    // the list.
    EXPECT_TRUE(video.hasHighlights());
}

// Each edit exercises one fallback. A null duration becomes 0, a null highlights count becomes 0,
// and a relative thumbnail path is dropped. An unknown visibility text is kept raw. Of the two
// added tagged entries, the null one is dropped and the repeated one is kept.
TEST(VideoTest, ListFormDefaultsAndDroppedEntries)
{
    QJsonObject json = listedVideoJson();
    json = edited(json, u"duration", QJsonValue::Null);
    json = edited(json, u"highlights", QJsonValue::Null);
    json = edited(json, u"thumbnailUrl", QStringLiteral("/thumbs/7.jpg"));
    json = edited(json, u"visibility", QStringLiteral("UNLISTED"));
    QJsonArray tagged = json.value(u"taggedUsers").toObject().value(u"nodes").toArray();
    tagged.append(QJsonValue::Null);
    tagged.append(tagged.at(0));
    json = edited(json, u"taggedUsers.nodes", tagged);

    const Video video = listedVideo(json);
    EXPECT_EQ(video.duration, 0);
    EXPECT_EQ(video.lastPlayTime, std::nullopt);
    EXPECT_EQ(video.highlightsCount, 0);
    EXPECT_FALSE(video.hasHighlights());
    EXPECT_EQ(video.thumbnailUrl, std::nullopt); // a text that is no absolute URL only leaves it out
    // "UNLISTED" is no known case, yet its raw text survives, so it can be shown or sent back.
    EXPECT_EQ(video.visibility.rawValue(), QStringLiteral("UNLISTED"));
    EXPECT_EQ(idsOf(video.taggedUsers), (QStringList {QStringLiteral("U17"), QStringLiteral("U17")}));
}

// Each row writes an unreadable value into the detail fixture at a path. The expected error path
// names the innermost model that failed, such as Comment.createdAt, not Video.
TEST(VideoTest, FailsOnAnUnreadableTimeOrLink)
{
    struct Row {
        const char* path;
        const char* value;
        const char* errorPath;
    };
    // A time with fractional seconds and a time without a zone both fail. So do an empty link, a
    // bare query as a chapter link, and a URL with a space.
    const Row rows[] = {
        {"createdAt", "2024-03-01T09:30:00.000Z", "Video.createdAt"},
        {"presentedAt", "2024-03-01T09:30:00", "Video.presentedAt"},
        {"url", "", "Video.url"},
        {"commentThreads.nodes[0].createdAt", "yesterday", "Comment.createdAt"},
        {"chapters.nodes[0].url", "t=0", "Chapter.url"},
        {"attachments.nodes[1].url", "https://boards.example/a b", "Attachment.url"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const QJsonObject broken =
            edited(videoNodeJson(), QString::fromLatin1(row.path), QString::fromLatin1(row.value));
        EXPECT_EQ(conversionFailure([&] { return detailedVideo(broken); }).path(),
            QString::fromLatin1(row.errorPath));
    }
}

// After sorting by start, the two threads at 1000 come before the one at 5000. The null entry in
// the answer is dropped.
TEST(VideoTest, DetailFormSortsThreadsAndHighlightsByTheirStart)
{
    const Video video = detailedVideo();
    // Thread comments start at 5000, 1000 and 1000 in the answer (a null entry between them).
    EXPECT_EQ(idsOf(video.commentThreads),
        (QStringList {QStringLiteral("t-early-a"), QStringLiteral("t-early-b"), QStringLiteral("t-late")}));
    EXPECT_EQ(idsOf(video.highlights),
        (QStringList {QStringLiteral("h-1000"), QStringLiteral("h-3000"), QStringLiteral("h-9000")}));
    // The highlights count is the service's 7, not the 3 highlights in the list.
    EXPECT_EQ(video.highlightsCount, 7);

    EXPECT_EQ(video.descriptionHtml, QStringLiteral("<p>Numbers</p>"));
    EXPECT_EQ(video.playlistUrl, std::nullopt);
    EXPECT_EQ(video.presentedAt, QDateTime(QDate(2024, 3, 1), QTime(14, 0), Qt::UTC));
    EXPECT_EQ(
        idsOf(video.taggedUsers), (QStringList {QStringLiteral("VXNlcjo3"), QStringLiteral("VXNlcjo4")}));
    EXPECT_TRUE(video.likedUsers.isEmpty());
    EXPECT_FALSE(video.zoomChatTranscript.has_value());
    ASSERT_EQ(video.attachments.size(), 2);
    // Only the second attachment is an external link.
    EXPECT_EQ(video.attachments[0].byteSize, 0);
    EXPECT_FALSE(video.attachments[0].isExternalLink());
    EXPECT_TRUE(video.attachments[1].isExternalLink());
    ASSERT_EQ(video.chapters.size(), 2);
    // A chapter's time interval is its start in seconds, 0 and 90.5 here.
    EXPECT_DOUBLE_EQ(video.chapters[0].timeInterval(), 0.0);
    EXPECT_DOUBLE_EQ(video.chapters[1].timeInterval(), 90.5);
    ASSERT_EQ(video.collections.size(), 1);
    EXPECT_EQ(video.collections[0].description, std::nullopt);
    ASSERT_TRUE(video.transcript.has_value());
    EXPECT_EQ(video.transcript->sections.at(0).text(), QStringLiteral("Welcome everyone"));
}

// Reads a recorded answer to the video query, takes the node as a video and converts its VideoNode
// fragment, replies and chat transcript included.
TEST(VideoTest, ConvertsTheRecordedVideoPage)
{
    const graphql::VideoQuery query(QStringLiteral("V9"));
    const auto node = checkedData(query, responseData(QStringLiteral("Video.json"))).node();
    ASSERT_TRUE(node.has_value());
    const Video video = Video::fromFragment(node->asVideo()->fragments().videoNode());
    EXPECT_EQ(video.commentThreads.size(), 1);
    EXPECT_EQ(video.commentThreads[0].replies.size(), 1);
    EXPECT_TRUE(video.zoomChatTranscript.has_value());
    EXPECT_EQ(video.highlights.size(), 1);
}

// The copy starts where h-3000 starts. It is placed after every highlight starting at or before
// that point, so it lands between h-3000 and h-9000.
TEST(VideoTest, InsertsAHighlightAfterThoseStartingNoLater)
{
    Video video = detailedVideo();
    Highlight inserted = video.highlights[1];
    inserted.id = QStringLiteral("h-new");
    video.insertHighlight(inserted);
    EXPECT_EQ(idsOf(video.highlights),
        (QStringList {QStringLiteral("h-1000"), QStringLiteral("h-3000"), QStringLiteral("h-new"),
            QStringLiteral("h-9000")}));
    // Inserting changes only the list. The count stays the service's 7.
    EXPECT_EQ(video.highlightsCount, 7);
}

// Threads are searched before highlights, and a thread also matches by the id of any of its
// replies. A highlight matches by its own id or by its comment's id. Matching is case-sensitive,
// so "H-9000" finds nothing.
TEST(VideoTest, FindsTheAnnotationAnIdentifierBelongsTo)
{
    const Video video = detailedVideo();
    struct Row {
        const char* identifier;
        const char* expected; // the id of the thread or highlight found, or nullptr
    };
    const Row rows[] = {
        {"t-late", "t-late"},
        {"r-a1", "t-early-a"}, // a reply's thread
        {"shared", "t-early-b"}, // a reply and a highlight's comment: the thread wins
        {"h-comment", "h-3000"},
        {"h-9000", "h-9000"},
        {"H-9000", nullptr},
        {"nowhere", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier);
        const std::optional<Annotated> found = video.annotation(QString::fromLatin1(row.identifier));
        if (!row.expected) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        const QString id = found->isCommentThread() ? found->asCommentThread()->id : found->asHighlight()->id;
        EXPECT_EQ(id, QString::fromLatin1(row.expected));
    }
}

// The first table lists eight changes that equality and the hash must ignore. The second lists the
// 19 fields that make two videos unequal.
TEST(VideoTest, ComparesAndHashesNineteenFields)
{
    const Video original = detailedVideo();
    using Change = std::function<void(Video&)>;
    // A change to any of these, even a changed uploader name or dropped threads, must leave both
    // the equality and the seeded hash as they were.
    const std::pair<const char*, Change> ignored[] = {
        {"url", [](Video& v) { v.url = QUrl(QStringLiteral("https://acme.tarnvik.example/other")); }},
        {"uploader", [](Video& v) { v.uploader.name = QStringLiteral("Someone"); }},
        {"width", [](Video& v) { v.width = 640; }},
        {"height", [](Video& v) { v.height = 480; }},
        {"playlistUrl", [](Video& v) { v.playlistUrl = QUrl(QStringLiteral("https://cdn.example/p.m3u8")); }},
        {"transcript", [](Video& v) { v.transcript.reset(); }},
        {"commentThreads", [](Video& v) { v.commentThreads.removeLast(); }},
        {"highlights", [](Video& v) { v.highlights.clear(); }},
    };
    for (const auto& [name, change] : ignored) {
        SCOPED_TRACE(name);
        Video changed = original;
        change(changed);
        EXPECT_EQ(changed, original);
        EXPECT_EQ(qHash(changed, 11), qHash(original, 11));
    }
    const std::pair<const char*, Change> compared[] = {
        {"id", [](Video& v) { v.id += u'x'; }},
        {"createdAt", [](Video& v) { v.createdAt = v.createdAt.addSecs(1); }},
        {"title", [](Video& v) { v.title += u'x'; }},
        {"descriptionHtml", [](Video& v) { v.descriptionHtml.clear(); }},
        {"thumbnailUrl", [](Video& v) { v.thumbnailUrl.reset(); }},
        {"presentedAt", [](Video& v) { v.presentedAt = v.presentedAt.addSecs(-1); }},
        {"duration", [](Video& v) { v.duration = 5; }},
        {"isEncoded", [](Video& v) { v.isEncoded = !v.isEncoded; }},
        {"visibility",
            [](Video& v) {
                // An unknown value whose text matches a known case still counts as a different
                // visibility.
                v.visibility = graphql::VideoVisibility::unknownValue(QStringLiteral("ON_CHANNEL"));
            }},
        {"isLiked", [](Video& v) { v.isLiked = !v.isLiked; }},
        {"isQueued", [](Video& v) { v.isQueued = !v.isQueued; }},
        {"lastPlayTime", [](Video& v) { v.lastPlayTime = 0; }},
        {"highlightsCount", [](Video& v) { v.highlightsCount = 0; }},
        {"attachments", [](Video& v) { v.attachments.removeFirst(); }},
        {"collections", [](Video& v) { v.collections[0].isSubscribed = false; }},
        {"likedUsers", [](Video& v) { v.likedUsers.append(v.uploader); }},
        {"taggedUsers", [](Video& v) { std::swap(v.taggedUsers[0], v.taggedUsers[1]); }},
        {"zoomChatTranscript", [](Video& v) { v.zoomChatTranscript = ZoomChatTranscript {}; }},
        {"chapters", [](Video& v) { v.chapters.removeLast(); }},
    };
    // Guards the count of compared fields, so that adding or removing a row also shows up here.
    EXPECT_EQ(std::size(compared), 19u);
    for (const auto& [name, change] : compared) {
        SCOPED_TRACE(name);
        Video changed = original;
        change(changed);
        EXPECT_NE(changed, original);
    }
    // An unknown visibility that carries a known case's text compares unequal but hashes alike.
    Video unknownVisibility = original;
    unknownVisibility.visibility = graphql::VideoVisibility::unknownValue(QStringLiteral("ON_CHANNEL"));
    EXPECT_EQ(qHash(unknownVisibility, 3), qHash(original, 3));
}

// The t parameter is the shortest decimal that reads back as the same double. It always has at
// least one fractional digit and never uses an exponent: 12 gives 12.0 and 1e16 gives
// 10000000000000000.0. An existing query is kept as encoded, with t appended after it.
TEST(VideoTest, LinksToAMomentWithTheShortestFixedSeconds)
{
    Video video = listedVideo();
    struct Row {
        const char* url;
        double seconds;
        const char* expected;
    };
    const Row rows[] = {
        {"https://acme.tarnvik.example/videos/7", 12, "https://acme.tarnvik.example/videos/7?t=12.0"},
        {"https://acme.tarnvik.example/videos/7?a=b", 12, "https://acme.tarnvik.example/videos/7?a=b&t=12.0"},
        {"https://acme.tarnvik.example/videos/7", 75.25, "https://acme.tarnvik.example/videos/7?t=75.25"},
        {"https://acme.tarnvik.example/videos/7", 0, "https://acme.tarnvik.example/videos/7?t=0.0"},
        {"https://acme.tarnvik.example/videos/7", 0.1 + 0.2,
            "https://acme.tarnvik.example/videos/7?t=0.30000000000000004"},
        {"https://acme.tarnvik.example/videos/7", 1e16,
            "https://acme.tarnvik.example/videos/7?t=10000000000000000.0"},
        {"https://acme.tarnvik.example/videos/7", 0.00001, "https://acme.tarnvik.example/videos/7?t=0.00001"},
        {"https://acme.tarnvik.example/videos/7?s=a%2Bb+c", 1.5,
            "https://acme.tarnvik.example/videos/7?s=a%2Bb+c&t=1.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        // Strict parsing keeps the %2B and the + in the query as written, so the output can be
        // compared exactly.
        video.url = QUrl(QString::fromLatin1(row.url), QUrl::StrictMode);
        EXPECT_EQ(
            video.timestampUrl(row.seconds).toString(QUrl::FullyEncoded), QString::fromLatin1(row.expected));
    }
}

// No page, a page with null videos and a page of only null entries all give an empty list. The one
// readable entry, V7, is kept.
TEST(VideoTest, ListsThePagesVideos)
{
    EXPECT_TRUE(Video::all(std::optional<graphql::VideoPageFragment>()).isEmpty());
    const QJsonObject page = jsonObject(R"({"__typename": "VideoConnection", "totalCount": 5,
        "pageInfo": {"__typename": "PageInfo", "hasNextPage": false, "hasPreviousPage": false,
            "startCursor": null, "endCursor": null},
        "videos": null})");
    EXPECT_TRUE(Video::all(checkedFragment<graphql::VideoPageFragment>(page)).isEmpty());
    const QJsonObject nulls = edited(page, u"videos", QJsonArray {QJsonValue::Null, QJsonValue::Null});
    EXPECT_TRUE(Video::all(checkedFragment<graphql::VideoPageFragment>(nulls)).isEmpty());
    const QJsonObject one = edited(page, u"videos", QJsonArray {QJsonValue::Null, listedVideoJson()});
    EXPECT_EQ(idsOf(Video::all(checkedFragment<graphql::VideoPageFragment>(one))),
        QStringList {QStringLiteral("V7")});
}
