// Notifications: their conversion, local state changes, the objects they point at, and their pages.
#include "Api/Models/Notification.h"

#include "Api/GraphQL/Fragments/NotificationFragment.h"
#include "Api/GraphQL/Fragments/NotificationPageFragment.h"
#include "Api/GraphQL/Queries/NotificationsAllQuery.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Checks Notification conversion from the Notification.json data file and from edited copies of
// it. It covers the fields read, refusal of unreadable times and links, the local toggleState and
// touch changes, and the identifiers viewableIds gives for each kind of target. It also covers
// notification pages and the all-notifications query. notificationOf runs each map through the
// checked notification fragment, so an edit that breaks the fragment's field list fails before
// conversion.
QJsonObject notificationJson()
{
    return dataObject(QStringLiteral("models/Notification.json"));
}

// The default argument reads the data file again on each call, so every test starts from an
// unedited notification.
Notification notificationOf(const QJsonObject& json = notificationJson())
{
    return Notification::fromFragment(checkedFragment<graphql::NotificationFragment>(json));
}

// The page info claims a next page and the connection carries no totalCount, so pages built here
// report more pages and a total of zero.
QJsonObject pageJson(const QJsonArray& nodes)
{
    return QJsonObject {
        {QStringLiteral("__typename"), QStringLiteral("NotificationConnection")},
        {QStringLiteral("nodes"), nodes},
        {QStringLiteral("pageInfo"),
            jsonObject(R"({"__typename": "PageInfo", "hasNextPage": true, "hasPreviousPage": false,
                "startCursor": "MQ", "endCursor": "Mw"})")},
    };
}

} // namespace

TEST(NotificationTest, ReadsTheNotificationAndItsTarget)
{
    const Notification notification = notificationOf();
    EXPECT_EQ(notification.id, QStringLiteral("Tm90aWY6MQ=="));
    EXPECT_EQ(notification.state, graphql::NotificationState::undone);
    EXPECT_EQ(notification.updatedAt, QDateTime(QDate(2024, 3, 1), QTime(8, 5), Qt::UTC));
    EXPECT_EQ(notification.subtitle, QStringLiteral("in Quarterly review"));
    EXPECT_EQ(notification.body, std::nullopt);
    EXPECT_EQ(notification.reason, graphql::NotificationReason::commentMention);
    EXPECT_EQ(notification.actor->name, QStringLiteral("Ann Example"));
    ASSERT_EQ(notification.participants.size(), 2);
    EXPECT_EQ(notification.participants[1].name, QStringLiteral("Bo"));
    EXPECT_EQ(notification.object.video->id, QStringLiteral("V7"));
    EXPECT_EQ(notification.viewableIds(), QStringList {QStringLiteral("V7")});

    // Nulling both the actor and the participants' nodes gives an absent actor and an empty list,
    // not a failed conversion.
    QJsonObject withoutPeople = edited(notificationJson(), u"actor", QJsonValue::Null);
    withoutPeople = edited(withoutPeople, u"participants.nodes", QJsonValue::Null);
    const Notification lonely = notificationOf(withoutPeople);
    EXPECT_EQ(lonely.actor, std::nullopt);
    EXPECT_TRUE(lonely.participants.isEmpty());
    // Nulling only the actor keeps both participants, so the list is read from its own nodes and
    // not tied to the actor.
    EXPECT_EQ(notificationOf(edited(notificationJson(), u"actor", QJsonValue::Null)).participants.size(), 2);
}

TEST(NotificationTest, RefusesUnreadableTimesAndLinks)
{
    for (const char* field : {"createdAt", "updatedAt", "url"}) {
        SCOPED_TRACE(field);
        // The same unreadable text goes into each field, the link included. The conversion error's
        // path joins the type and the field, e.g. Notification.url.
        const QJsonObject broken = edited(
            notificationJson(), QString::fromLatin1(field), QStringLiteral("2024-03-01T10:00:00.1Z x"));
        EXPECT_EQ(conversionFailure([&] { return notificationOf(broken); }).path(),
            QStringLiteral("Notification.") + QString::fromLatin1(field));
    }
    // With an offset written with a colon the time parses.
    EXPECT_NO_THROW(notificationOf(
        edited(notificationJson(), u"createdAt", QStringLiteral("2024-03-01T10:00:00-07:00"))));
}

TEST(NotificationTest, TogglesAndTouchesOnlyLocally)
{
    // A snoozed notification is not done. One toggle makes it done and the next makes it undone,
    // so the snoozed state is not restored.
    Notification notification =
        notificationOf(edited(notificationJson(), u"state", QStringLiteral("SNOOZED")));
    const QDateTime updatedAt = notification.updatedAt;
    EXPECT_FALSE(notification.isDone());
    notification.toggleState();
    EXPECT_TRUE(notification.isDone());
    notification.toggleState();
    EXPECT_EQ(notification.state, graphql::NotificationState::undone);
    // Toggling leaves updatedAt as it was.
    EXPECT_EQ(notification.updatedAt, updatedAt);

    const Notification before = notification;
    // touch leaves the state and moves updatedAt forward, and equality takes updatedAt into
    // account, so the touched copy differs from the saved one.
    notification.touch();
    EXPECT_EQ(notification.state, before.state);
    EXPECT_GT(notification.updatedAt, before.updatedAt);
    EXPECT_NE(notification, before);
}

TEST(NotificationTest, NamesTheObjectsItPointsAt)
{
    Notification notification = notificationOf();
    const Video video = *notification.object.video;
    // A tagging of the same video by its uploader, on no separate taggable.
    Tagging tagging {QStringLiteral("VGFnZ2luZzox"), QDateTime(), video.uploader, video, std::nullopt};

    struct Row {
        const char* name;
        ObjectContainer object;
        QStringList expected;
    };
    // A comment together with its video lists only the video; the comment's own id does not
    // appear.
    ObjectContainer onComment;
    onComment.video = video;
    onComment.comment = Comment {};
    onComment.comment->id = QStringLiteral("c1");
    ObjectContainer onTagging;
    onTagging.tagging = tagging;
    ObjectContainer onUser;
    onUser.user = video.uploader;
    ObjectContainer onTag;
    onTag.tag = Tag {QStringLiteral("t1"), QStringLiteral("roadmap"), 0, std::nullopt, false};
    // A tagging lists its own id before its video's id; users, tags and an empty container list
    // nothing.
    const Row rows[] = {
        {"comment with its video", onComment, {QStringLiteral("V7")}},
        {"tagging", onTagging, {QStringLiteral("VGFnZ2luZzox"), QStringLiteral("V7")}},
        {"user", onUser, {}},
        {"tag", onTag, {}},
        {"nothing", ObjectContainer(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only the object changes between rows, so each expectation depends on the target alone.
        notification.object = row.object;
        EXPECT_EQ(notification.viewableIds(), row.expected);
    }
}

TEST(NotificationTest, ATargetOfAnotherKindStillGivesTheNotification)
{
    // An unsupported target kind leaves the object empty while the rest of the notification still
    // converts.
    const Notification notification =
        notificationOf(edited(notificationJson(), u"target", jsonObject(R"({"__typename": "ZoomVideo"})")));
    EXPECT_EQ(notification.object, ObjectContainer());
    EXPECT_TRUE(notification.viewableIds().isEmpty());
}

TEST(NotificationTest, PagesCountNothingAndMissingPagesAreEmpty)
{
    // Three nodes with a null between them give two notifications; hasNextPage alone makes
    // hasMorePages true.
    const PaginatedCollection<Notification> page =
        pageFromFragment(checkedFragment<graphql::NotificationPageFragment>(
            pageJson({notificationJson(), QJsonValue::Null, notificationJson()})));
    EXPECT_EQ(page.count(), 2);
    EXPECT_EQ(page.totalCount, 0);
    EXPECT_TRUE(page.hasMorePages());

    // A null done page converts to a default collection.
    const QJsonObject data {{QStringLiteral("viewer"),
        QJsonObject {{QStringLiteral("__typename"), QStringLiteral("User")},
            {QStringLiteral("undone"), pageJson({notificationJson()})},
            {QStringLiteral("done"), QJsonValue::Null}}}};
    const Notifications notifications =
        Notifications::fromData(checkedData(graphql::NotificationsAllQuery(), data));
    EXPECT_EQ(notifications.undone.count(), 1);
    EXPECT_EQ(notifications.done, PaginatedCollection<Notification>());

    // A viewer that is no user carries neither page.
    const QJsonObject notAUser {{QStringLiteral("viewer"),
        QJsonObject {{QStringLiteral("__typename"), QStringLiteral("UnknownUser")}}}};
    // Unchecked, since the checker would refuse a viewer lacking both page fields; both pages come
    // out empty.
    const Notifications none =
        Notifications::fromData(uncheckedFragment<graphql::NotificationsAllQuery::Data>(notAUser));
    EXPECT_TRUE(none.undone.isEmpty());
    EXPECT_TRUE(none.done.isEmpty());
}
