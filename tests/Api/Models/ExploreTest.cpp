// The explore page's answer as models.
#include "Api/Models/Explore.h"

#include "Api/GraphQL/Queries/ExploreQuery.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Checks Explore::fromData on explore answers built by hand: one holding only top tags, the same
// with every list filled in through edited, and one whose viewer is no user. tagsOnlyAnswer is the
// base the others edit, and exploreOf passes an answer through checkedData with the explore query
// first. The tests show that tags alone leave an Explore empty, that null entries and non-tag
// nodes are dropped, and that recent videos are filled even when the channel switches them off.
const char* const emptyPageInfo =
    R"({"__typename": "PageInfo", "hasNextPage": false, "hasPreviousPage": false,
    "startCursor": null, "endCursor": null})";

// totalCount counts every entry, nulls included. The pinned page below holds a null and a video,
// so its totalCount is 2 while the converted list keeps one.
QJsonObject videoPage(const char* typeName, const QJsonArray& videos)
{
    return QJsonObject {{QStringLiteral("__typename"), QString::fromLatin1(typeName)},
        {QStringLiteral("totalCount"), videos.size()},
        {QStringLiteral("pageInfo"), jsonObject(emptyPageInfo)}, {QStringLiteral("videos"), videos}};
}

// Every tag built here has one public tagging, uses its name as its HTML, and is not subscribed
// to.
QJsonObject tagNode(const char* id, const char* name)
{
    return QJsonObject {{QStringLiteral("__typename"), QStringLiteral("Tag")},
        {QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("name"), QString::fromLatin1(name)},
        {QStringLiteral("taggableHtml"), QString::fromLatin1(name)},
        {QStringLiteral("publicTaggings"),
            jsonObject(R"({"__typename": "TaggingConnection", "totalCount": 1})")},
        {QStringLiteral("viewerIsSubscribed"), false}};
}

// An answer that holds only tags: every page null, recent videos switched off.
QJsonObject tagsOnlyAnswer()
{
    // Of the four nodes only the first and last are tags. The null and the bare Video object let
    // the test see that conversion skips them and keeps the tags in order.
    const QJsonObject topTags {{QStringLiteral("__typename"), QStringLiteral("SearchResultConnection")},
        {QStringLiteral("pageInfo"), jsonObject(emptyPageInfo)},
        {QStringLiteral("nodes"),
            QJsonArray {tagNode("VGFnOjE=", "roadmap"), QJsonValue::Null,
                QJsonObject {{QStringLiteral("__typename"), QStringLiteral("Video")}},
                tagNode("VGFnOjI=", "demo")}}};
    // Every list the channel holds is null here, so each converted collection must come out as its
    // default.
    const QJsonObject channel {{QStringLiteral("__typename"), QStringLiteral("Channel")},
        {QStringLiteral("recentVideosEnabled"), false}, {QStringLiteral("homeSeries"), QJsonValue::Null},
        {QStringLiteral("topTags"), topTags}, {QStringLiteral("pinnedVideos"), QJsonValue::Null},
        {QStringLiteral("pinnedCollections"), QJsonValue::Null},
        {QStringLiteral("topLevelCollections"), QJsonValue::Null},
        {QStringLiteral("publicVideos"), QJsonValue::Null}};
    const QJsonObject viewer {{QStringLiteral("__typename"), QStringLiteral("User")},
        {QStringLiteral("sharedWithMeVideos"), QJsonValue::Null}};
    return QJsonObject {{QStringLiteral("channel"), channel}, {QStringLiteral("viewer"), viewer}};
}

Explore exploreOf(const QJsonObject& answer)
{
    return Explore::fromData(checkedData(graphql::ExploreQuery(), answer));
}

} // namespace

TEST(ExploreTest, AnAnswerWithOnlyTagsIsEmpty)
{
    const Explore explore = exploreOf(tagsOnlyAnswer());
    EXPECT_TRUE(explore.isEmpty());
    ASSERT_EQ(explore.topTags.size(), 2); // the null and the video entries are skipped
    EXPECT_EQ(explore.topTags[0].name, QStringLiteral("roadmap"));
    EXPECT_EQ(explore.topTags[1].name, QStringLiteral("demo"));
    // A null page converts to a default collection that reports no further pages.
    EXPECT_EQ(explore.series, PaginatedCollection<Series>());
    EXPECT_FALSE(explore.series.hasMorePages());
    EXPECT_EQ(explore.sharedWithMe, PaginatedCollection<Video>());
}

TEST(ExploreTest, FillsEveryListWhateverTheRecentVideosSwitchSays)
{
    QJsonObject answer = tagsOnlyAnswer();
    QJsonObject seriesPage = responseData(QStringLiteral("AllSeries.json"))
                                 .toObject()
                                 .value(u"channel")
                                 .toObject()
                                 .value(u"result")
                                 .toObject();
    // The AllSeries page keeps its entries under nodes; moving them to series lets the page pass
    // the checker as the homeSeries selection.
    seriesPage.insert(QStringLiteral("series"), seriesPage.take(QStringLiteral("nodes")));
    answer = edited(answer, u"channel.homeSeries", seriesPage);
    answer = edited(answer, u"channel.publicVideos", videoPage("VideoConnection", {listedVideoJson()}));
    answer = edited(
        answer, u"channel.pinnedVideos", videoPage("VideoConnection", {QJsonValue::Null, listedVideoJson()}));
    // pinnedCollections takes the collection fixture's page of child collections, two of them as
    // the count below expects.
    answer = edited(answer, u"channel.pinnedCollections", collectionJson().value(u"children"));
    answer = edited(
        answer, u"viewer.sharedWithMeVideos", videoPage("SharedVideosConnection", {listedVideoJson()}));

    const Explore explore = exploreOf(answer);
    // The switch is read as given, yet recentVideos still holds the one public video: the switch
    // does not gate the list.
    EXPECT_FALSE(explore.showRecentVideos);
    EXPECT_EQ(explore.recentVideos.size(), 1);
    EXPECT_EQ(explore.pinnedVideos.size(), 1);
    EXPECT_EQ(explore.series.count(), 2);
    EXPECT_EQ(explore.pinnedCollections.size(), 2);
    // topLevelCollections was left null in the base answer, so it stays empty.
    EXPECT_TRUE(explore.topLevelCollections.isEmpty());
    EXPECT_EQ(explore.sharedWithMe.count(), 1);
    EXPECT_FALSE(explore.isEmpty());
}

TEST(ExploreTest, AViewerThatIsNoUserSharesNothing)
{
    QJsonObject answer = tagsOnlyAnswer();
    answer.insert(QStringLiteral("viewer"),
        QJsonObject {{QStringLiteral("__typename"), QStringLiteral("UnknownUser")}});
    // Unchecked, since the checker would refuse a viewer of another type that lacks the selected
    // fields.
    const Explore explore = Explore::fromData(uncheckedFragment<graphql::ExploreQuery::Data>(answer));
    // With no user, sharedWithMe is empty and its total is zero.
    EXPECT_TRUE(explore.sharedWithMe.isEmpty());
    EXPECT_EQ(explore.sharedWithMe.totalCount, 0);
}
