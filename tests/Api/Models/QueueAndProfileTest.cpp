// Entries of the viewer's queue and the profiles of users.
#include "Api/GraphQL/Queries/QueueQuery.h"
#include "Api/GraphQL/Queries/UserQuery.h"
#include "Api/Models/QueueItem.h"
#include "Api/Models/UserProfile.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Wraps a listed video in a QueueItem node with the given timestamp text and converts it through
// the generated query type, so a badly formed timestamp raises a ConversionError.
QueueItem queued(const char* queuedAt)
{
    const QJsonObject node {{QStringLiteral("__typename"), QStringLiteral("QueueItem")},
        {QStringLiteral("id"), QStringLiteral("UXVldWU6MQ==")},
        {QStringLiteral("queuedAt"), QString::fromLatin1(queuedAt)},
        {QStringLiteral("video"), listedVideoJson()}};
    return QueueItem::fromData(checkedFragment<graphql::QueueQuery::Data::Viewer::QueueItem::Node>(node));
}

// Extends the plain user with profile fields: videos and tagged share a one-video page, and liked
// is null.
QJsonObject profileJson()
{
    QJsonObject user = userJson();
    const QJsonObject page {{QStringLiteral("__typename"), QStringLiteral("VideoConnection")},
        {QStringLiteral("totalCount"), 1},
        {QStringLiteral("pageInfo"), jsonObject(R"({"__typename": "PageInfo", "hasNextPage": false,
            "hasPreviousPage": false, "startCursor": null, "endCursor": null})")},
        {QStringLiteral("videos"), QJsonArray {listedVideoJson()}}};
    user.insert(
        QStringLiteral("largeAvatarUrl"), QStringLiteral("https://cdn.tarnvik.example/avatars/ann-256.png"));
    user.insert(QStringLiteral("viewerIsSubscribed"), false);
    user.insert(QStringLiteral("videos"), page);
    user.insert(QStringLiteral("liked"), QJsonValue::Null);
    user.insert(QStringLiteral("tagged"), page);
    return user;
}

} // namespace

// queuedAt is parsed with its offset and kept in UTC, so 10:00 at +02:00 becomes 08:00 UTC.
// Fractional seconds are refused, and the error path names the field.
TEST(QueueItemTest, ReadsWhenTheVideoWasQueuedAtAnyOffset)
{
    const QueueItem utc = queued("2024-03-04T10:00:00Z");
    EXPECT_EQ(utc.queuedAt, QDateTime(QDate(2024, 3, 4), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(utc.video.id, QStringLiteral("V7"));
    const QueueItem shifted = queued("2024-03-04T10:00:00+02:00");
    // The same wall time at a different offset is a different instant, so the two items differ.
    EXPECT_EQ(shifted.queuedAt, QDateTime(QDate(2024, 3, 4), QTime(8, 0), Qt::UTC));
    EXPECT_NE(shifted, utc);
    EXPECT_EQ(conversionFailure([] { return queued("2024-03-04T10:00:00.000Z"); }).path(),
        QStringLiteral("QueueItem.queuedAt"));
}

TEST(UserProfileTest, StartsWithTheUserAloneAndFillsFromTheAnswer)
{
    const User ann = User::fromFragment(checkedFragment<graphql::UserFragment>(userJson()));
    // Built from a user alone, a profile has none of its optional parts.
    const UserProfile bare(ann);
    EXPECT_EQ(bare.id(), ann.id);
    EXPECT_FALSE(bare.largeAvatarUrl || bare.isSubscribed || bare.videos || bare.liked || bare.tagged);

    // fromData reads through UserQuery's user type, and the plain user inside must equal the one
    // UserFragment converts from the same fields.
    const UserProfile profile =
        UserProfile::fromData(checkedFragment<graphql::UserQuery::Data::Channel::User>(profileJson()));
    EXPECT_EQ(profile.user, ann);
    EXPECT_EQ(
        profile.largeAvatarUrl, QUrl(QStringLiteral("https://cdn.tarnvik.example/avatars/ann-256.png")));
    EXPECT_EQ(profile.isSubscribed, false);
    ASSERT_TRUE(profile.videos.has_value());
    EXPECT_EQ(profile.videos->count(), 1);
    // A null liked stays absent rather than becoming an empty page.
    EXPECT_FALSE(profile.liked.has_value());
    EXPECT_TRUE(profile.tagged.has_value());

    // isSubscribed is optional, so unknown compares unequal to a known false.
    UserProfile unknownSubscription = profile;
    unknownSubscription.isSubscribed.reset();
    EXPECT_NE(unknownSubscription, profile);
}
