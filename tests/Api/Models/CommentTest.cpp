// Comments, comment threads and highlights from their fragments.
#include "Api/GraphQL/Fragments/CommentThreadFragment.h"
#include "Api/GraphQL/Fragments/HighlightFragment.h"
#include "Api/Models/CommentThread.h"
#include "Api/Models/Highlight.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Checks the thread fixture against its fragment and converts it.
CommentThread thread()
{
    return CommentThread::fromFragment(checkedFragment<graphql::CommentThreadFragment>(commentThreadJson()));
}

// Checks the highlight fixture against its fragment and converts it.
Highlight highlight()
{
    return Highlight::fromFragment(checkedFragment<graphql::HighlightFragment>(highlightJson()));
}

} // namespace

// The span of a comment comes from its parent thread if it has one, otherwise from its highlight,
// otherwise from its own fields.
TEST(CommentTest, TakesItsSpanFromTheParentThenTheHighlightThenItsOwn)
{
    const CommentThread converted = thread();
    // The opening comment has neither and keeps its own span.
    EXPECT_EQ(converted.comment.timeRange, (TimeRange {1500, 4200}));
    ASSERT_EQ(converted.replies.size(), 2); // the null reply is dropped
    // A reply takes its parent's span whatever its own fields say, also when it is on a highlight.
    EXPECT_EQ(converted.replies[0].timeRange, (TimeRange {1500, 4200}));
    EXPECT_EQ(converted.replies[1].timeRange, (TimeRange {1500, 4200}));
    // A comment on a highlight alone takes the highlight's.
    EXPECT_EQ(highlight().comments.at(0).timeRange, (TimeRange {7000, 8000}));

    // The remaining reply fields are read as given, and a missing email becomes std::nullopt.
    const Comment& reply = converted.replies[0];
    EXPECT_EQ(reply.id, QStringLiteral("Q29tbWVudDoy"));
    EXPECT_EQ(reply.url, QUrl(QStringLiteral("https://acme.tarnvik.example/videos/7#comment-2")));
    // The time is compared in UTC.
    EXPECT_EQ(reply.createdAt, QDateTime(QDate(2024, 3, 1), QTime(9, 2), Qt::UTC));
    EXPECT_EQ(reply.author.name, QStringLiteral("Former member"));
    EXPECT_EQ(reply.author.email, std::nullopt);
    EXPECT_EQ(reply.bodyHtml, QStringLiteral("<p>Agreed</p>"));
    EXPECT_FALSE(reply.isDeletableByViewer);
}

// Each row breaks one field of the thread fixture and names the error kind and the type.field path
// it must report.
TEST(CommentTest, FailsOnAPointInTimeOrAddressThatDoesNotParse)
{
    struct Row {
        const char* path;
        QJsonValue value;
        ConversionErrorKind kind;
        const char* errorPath;
    };
    // A time with fractional seconds, or with a space and no Z, is rejected. The error path names
    // the type and field, not where in the tree it lay, so a reply's bad date still reports
    // Comment.createdAt.
    const Row rows[] = {
        {"createdAt", QStringLiteral("2024-03-01T09:45:12.250Z"), ConversionErrorKind::invalidDateTime,
            "Comment.createdAt"},
        {"replies.nodes[2].createdAt", QStringLiteral("2024-03-02 08:00:00"),
            ConversionErrorKind::invalidDateTime, "Comment.createdAt"},
        {"url", QStringLiteral("comment 1"), ConversionErrorKind::invalidUrl, "Comment.url"},
        {"author.displayName", QJsonValue::Undefined, ConversionErrorKind::missingField, "User.displayName"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const QJsonObject broken = edited(commentThreadJson(), QString::fromLatin1(row.path), row.value);
        // conversionFailure runs the conversion and hands back the ConversionError it raised, so
        // its kind and path can be checked.
        const ConversionError error = conversionFailure([&] {
            return CommentThread::fromFragment(uncheckedFragment<graphql::CommentThreadFragment>(broken));
        });
        EXPECT_EQ(error.kind(), row.kind);
        EXPECT_EQ(error.path(), QString::fromLatin1(row.errorPath));
    }
    // A date written with whole seconds and Z parses.
    EXPECT_NO_THROW(thread());
}

// The thread's id is its opening comment's id, and comments() is the opening comment plus the two
// replies, which makes 3.
TEST(CommentThreadTest, HoldsItsCommentRepliesAndSubscribers)
{
    CommentThread converted = thread();
    EXPECT_EQ(converted.id, converted.comment.id);
    EXPECT_TRUE(converted.isSubscribed);
    ASSERT_EQ(converted.subscribers.size(), 1);
    EXPECT_EQ(converted.subscribers[0].id, QStringLiteral("VXNlcjox"));
    EXPECT_EQ(converted.comments().size(), 3);
    EXPECT_EQ(converted.timeRange(), (TimeRange {1500, 4200}));
    EXPECT_EQ(converted.debugDescription(),
        QStringLiteral("<CommentThread id: Q29tbWVudDox, timeRange: 1500 \u2014 "
                       "4200, comments: 3>"));

    // contains finds the opening comment and replies by id, and the match is case-sensitive.
    EXPECT_TRUE(converted.contains(QStringLiteral("Q29tbWVudDox")));
    EXPECT_TRUE(converted.contains(QStringLiteral("Q29tbWVudDoz")));
    EXPECT_FALSE(converted.contains(QStringLiteral("q29tbWVudDoz")));

    const CommentThread before = converted;
    // append does not check for duplicates, so the same reply is held twice and the comment count
    // goes from 3 to 4.
    converted.append(converted.replies[0]);
    EXPECT_EQ(converted.replies.size(), 3); // held twice
    EXPECT_EQ(converted.comments().size(), 4);
    EXPECT_NE(converted, before);

    CommentThread unsubscribed = before;
    // Equality includes the subscription flag.
    unsubscribed.isSubscribed = false;
    EXPECT_NE(unsubscribed, before);
    // A copy of the thread hashes exactly like the thread with the same seed.
    EXPECT_EQ(qHash(CommentThread(before), 5), qHash(before, 5));
}

TEST(CommentThreadTest, WithoutRepliesHoldsOneComment)
{
    // Null replies and null subscriber nodes give empty lists, not failures.
    QJsonObject json = edited(commentThreadJson(), u"replies", QJsonValue::Null);
    json = edited(json, u"subscribers.nodes", QJsonValue::Null);
    const CommentThread lone =
        CommentThread::fromFragment(checkedFragment<graphql::CommentThreadFragment>(json));
    EXPECT_TRUE(lone.replies.isEmpty());
    EXPECT_TRUE(lone.subscribers.isEmpty());
    // With no replies, the thread still finds its own id through the opening comment.
    EXPECT_TRUE(lone.contains(lone.id));
    EXPECT_TRUE(lone.debugDescription().endsWith(QStringLiteral(", comments: 1>")));
}

// The title, span, author and single comment come from the highlight fixture.
TEST(HighlightTest, HoldsItsDiscussion)
{
    Highlight converted = highlight();
    EXPECT_EQ(converted.title, QStringLiteral("The \"big\" reveal"));
    EXPECT_EQ(converted.timeRange, (TimeRange {7000, 8000}));
    EXPECT_EQ(converted.author.name, QStringLiteral("Bo"));
    EXPECT_TRUE(converted.hasComments());
    EXPECT_FALSE(converted.isSubscribed);
    EXPECT_TRUE(converted.subscribers.isEmpty());
    EXPECT_EQ(converted.remoteObjectId(), QStringLiteral("SGlnaGxpZ2h0OjE="));
    // The title is printed quoted with its inner quotes escaped.
    EXPECT_EQ(converted.debugDescription(),
        QStringLiteral("<Highlight id: SGlnaGxpZ2h0OjE=, timeRange: 7000 \u2014 8000, "
                       "title: Optional(\"The \\\"big\\\" reveal\"), author: Bo, comments: 1>"));

    // contains matches the highlight's own id and its comments' ids, case-sensitively.
    EXPECT_TRUE(converted.contains(QStringLiteral("SGlnaGxpZ2h0OjE=")));
    EXPECT_TRUE(converted.contains(QStringLiteral("Q29tbWVudDo5")));
    EXPECT_FALSE(converted.contains(QStringLiteral("sGlnaGxpZ2h0OjE=")));

    // Moving the highlight leaves the spans of its comments as they were.
    const Highlight before = converted;
    // The comments keep their copied 7000–8000 span; only the highlight and its description
    // change.
    converted.timeRange = TimeRange {100, 200};
    EXPECT_NE(converted, before);
    EXPECT_EQ(converted.comments[0].timeRange, (TimeRange {7000, 8000}));
    EXPECT_TRUE(converted.debugDescription().contains(QStringLiteral("100 \u2014 200")));

    // append does not check for duplicates, so the count rises to 2.
    converted.append(converted.comments[0]);
    EXPECT_TRUE(converted.debugDescription().endsWith(QStringLiteral("comments: 2>")));
}

TEST(HighlightTest, WithoutTitleOrCommentsSaysSo)
{
    QJsonObject json = highlightJson();
    // A null title, and comment nodes that are all null, leave no title and no comments.
    json = edited(json, u"highlightTitle", QJsonValue::Null);
    json = edited(json, u"comments.nodes", QJsonArray {QJsonValue::Null});
    const Highlight bare = Highlight::fromFragment(checkedFragment<graphql::HighlightFragment>(json));
    EXPECT_EQ(bare.title, std::nullopt);
    EXPECT_FALSE(bare.hasComments());
    // A missing title is printed as nil.
    EXPECT_TRUE(bare.debugDescription().contains(QStringLiteral(", title: nil, ")));

    Highlight emptyTitle = bare;
    // An empty title differs from no title in both equality and hash.
    emptyTitle.title = QString();
    EXPECT_NE(emptyTitle, bare);
    EXPECT_NE(qHash(emptyTitle), qHash(bare));
}
