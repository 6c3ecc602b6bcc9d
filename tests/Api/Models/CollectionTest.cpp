// Collections: listed items with their thumbnails and counts, an opened collection with its pages, the
// "Shared with me" pseudo item and the top-level list.
#include "Api/Models/Collection.h"

#include "Api/GraphQL/Fragments/CollectionDetailsFragment.h"
#include "Api/GraphQL/Fragments/CollectionFragment.h"
#include "Api/GraphQL/Fragments/CollectionItemFragment.h"
#include "Api/GraphQL/Fragments/CollectionPageFragment.h"
#include "Api/GraphQL/Queries/CollectionsQuery.h"
#include "Api/GraphQL/Queries/TopLevelCollectionsQuery.h"
#include "Api/Models/TopLevelCollections.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// The "children" object of the collection fixture, read as a collection page.
QJsonObject childPageJson()
{
    return collectionJson().value(u"children").toObject();
}

// Checks the JSON against the item fragment first, then converts it.
CollectionItem itemOf(const QJsonObject& json)
{
    return CollectionItem::fromFragment(checkedFragment<graphql::CollectionItemFragment>(json));
}

// Starts from the listed-video fixture so every other field is valid, then replaces the id and the
// thumbnail. std::nullopt gives a video with no thumbnail.
Video videoWithThumbnail(const QString& id, std::optional<QUrl> thumbnail)
{
    Video video = Video::fromFragment(checkedFragment<graphql::VideoFragment>(listedVideoJson()));
    video.id = id;
    video.thumbnailUrl = std::move(thumbnail);
    return video;
}

// The total count is passed separately, so it can differ from the number of videos given, as the
// shared tests need.
PaginatedCollection<Video> sharedPage(QList<Video> videos, qint64 totalCount)
{
    return PaginatedCollection<Video> {std::move(videos), Pagination(), totalCount};
}

} // namespace

// The id, name and secrecy come from the item fixture. The item is top level because the fragment
// gives no ancestors.
TEST(CollectionItemTest, KeepsTheThumbnailsThatParseAndTheServicesCounts)
{
    const CollectionItem item = itemOf(collectionItemJson());
    EXPECT_EQ(item.id(), QStringLiteral("Q29sOjI="));
    EXPECT_EQ(item.name(), QStringLiteral("2024"));
    EXPECT_TRUE(item.details.isSecret);
    // The expected thumbnails are exactly these two URLs, in this order.
    EXPECT_EQ(item.thumbnailUrls,
        (QList<QUrl> {QUrl(QStringLiteral("https://cdn.tarnvik.example/t/1.jpg")),
            QUrl(QStringLiteral("https://cdn.tarnvik.example/t/3.jpg"))}));
    // The video count is the service's total, not the number of thumbnails.
    EXPECT_EQ(item.videosTotalCount, 12);
    EXPECT_EQ(item.collectionsTotalCount, 0);
    EXPECT_TRUE(item.isTopLevel());
    EXPECT_FALSE(item.isSubCollection());

    // No thumbnails at all, the count still the service's; no objects, counts of 0.
    const CollectionItem withoutThumbnails =
        itemOf(edited(collectionItemJson(), u"videos.nodes", QJsonArray {QJsonValue::Null, jsonObject(R"({
            "__typename": "Video", "thumbnailUrl": null})")}));
    // A null node and a video whose thumbnail is null give no thumbnails, yet the service's count
    // of 12 stays.
    EXPECT_TRUE(withoutThumbnails.thumbnailUrls.isEmpty());
    EXPECT_EQ(withoutThumbnails.videosTotalCount, 12);
    // The third entry of the child page has no video or collection objects, so both counts fall
    // back to 0.
    const CollectionItem bare = itemOf(childPageJson().value(u"collections").toArray().at(2).toObject());
    EXPECT_EQ(bare.videosTotalCount, 0);
    EXPECT_EQ(bare.collectionsTotalCount, 0);
    EXPECT_EQ(bare.details.description, QString()); // empty, not absent
}

// Ancestors are read only through the collections query node, which lists them.
TEST(CollectionItemTest, TakesItsAncestorsFromTheCollectionsList)
{
    QJsonObject node = collectionItemJson();
    node.insert(QStringLiteral("ancestors"), jsonObject(R"({"__typename": "CollectionConnection", "nodes": [
        {"__typename": "Collection", "id": "Q29sOjE=", "name": "Reviews"}, null,
        {"__typename": "Collection", "id": "Q29sOjA=", "name": "Company"}]})"));
    const CollectionItem item = CollectionItem::fromData(
        checkedFragment<graphql::CollectionsQuery::Data::Channel::Collection::Node>(node));
    // The null ancestor is skipped and the order of the others is kept. Any ancestor makes the
    // item a sub-collection.
    EXPECT_EQ(item.ancestors,
        (QList<CollectionAncestor> {{QStringLiteral("Q29sOjE="), QStringLiteral("Reviews")},
            {QStringLiteral("Q29sOjA="), QStringLiteral("Company")}}));
    EXPECT_TRUE(item.isSubCollection());
    // A null ancestors object leaves the list empty, so the item counts as top level again.
    node.insert(QStringLiteral("ancestors"), QJsonValue::Null);
    EXPECT_TRUE(CollectionItem::fromData(
        checkedFragment<graphql::CollectionsQuery::Data::Channel::Collection::Node>(node))
                    .isTopLevel());
}

TEST(CollectionItemTest, ListsAPageOfItems)
{
    // A missing page gives an empty list.
    EXPECT_TRUE(CollectionItem::all(std::nullopt).isEmpty());
    const PaginatedCollection<CollectionItem> page =
        pageFromFragment(checkedFragment<graphql::CollectionPageFragment>(childPageJson()));
    EXPECT_EQ(page.count(), 2); // the null entry is skipped
    // The total of 4 is the service's count, larger than the 2 items held, and the page reports
    // more pages.
    EXPECT_EQ(page.totalCount, 4);
    EXPECT_TRUE(page.hasMorePages());
    // Items read from a page fragment never carry ancestors.
    for (const CollectionItem& item : page.elements)
        EXPECT_TRUE(item.ancestors.isEmpty());
    // A page whose collections are null gives an empty list rather than failing.
    EXPECT_TRUE(CollectionItem::all(checkedFragment<graphql::CollectionPageFragment>(
                                        edited(childPageJson(), u"collections", QJsonValue::Null)))
                    .isEmpty());
}

TEST(CollectionTest, OpensWithItsFirstPagesAndGrows)
{
    // The fixture's first pages hold two child collections and one video of 12.
    const Collection collection =
        Collection::fromFragment(checkedFragment<graphql::CollectionFragment>(collectionJson()));
    EXPECT_EQ(collection.id(), QStringLiteral("Q29sOjE="));
    EXPECT_EQ(collection.collections.size(), 2);
    EXPECT_EQ(collection.videos.count(), 1);
    EXPECT_EQ(collection.videos.totalCount, 12);
    EXPECT_FALSE(collection.isEmpty());

    const PaginatedCollection<Video> next {
        {collection.videos[0]}, Pagination {true, false, QStringLiteral("Mg"), QStringLiteral("Mg")}, 99};
    // appendingVideos returns a new collection and leaves the original alone. Videos are appended
    // (1 + 1 = 2), the total stays 12 instead of the page's 99, and hasMorePages follows the
    // appended page's pagination. Details and child collections are carried over unchanged.
    const Collection grown = collection.appendingVideos(next);
    EXPECT_EQ(grown.videos.count(), 2);
    EXPECT_EQ(grown.videos.totalCount, 12);
    EXPECT_FALSE(grown.videos.hasMorePages());
    EXPECT_EQ(grown.details, collection.details);
    EXPECT_EQ(grown.collections, collection.collections);
    EXPECT_EQ(collection.videos.count(), 1);

    // Emptiness is judged on the items actually held: null children and no videos.
    QJsonObject emptyJson = edited(collectionJson(), u"children", QJsonValue::Null);
    emptyJson = edited(emptyJson, u"videos.videos", QJsonArray());
    const Collection empty =
        Collection::fromFragment(checkedFragment<graphql::CollectionFragment>(emptyJson));
    EXPECT_TRUE(empty.isEmpty()); // although the page counts 12 videos
    // Null videos give a default page, not a failure.
    EXPECT_EQ(Collection::fromFragment(checkedFragment<graphql::CollectionFragment>(
                                           edited(collectionJson(), u"videos", QJsonValue::Null)))
                  .videos,
        PaginatedCollection<Video>());
}

TEST(CollectionTest, DetailsDifferInTheirSettings)
{
    // The details are read from the same collection fixture.
    const CollectionDetails details = CollectionDetails::fromFragment(
        checkedFragment<graphql::CollectionDetailsFragment>(collectionJson()));
    CollectionDetails unsubscribed = details;
    // Equality includes the subscription flag, so flipping it alone makes the details differ.
    unsubscribed.isSubscribed = false;
    EXPECT_NE(unsubscribed, details);
    // The remote object id is the collection's own id.
    EXPECT_EQ(details.remoteObjectId(), QStringLiteral("Q29sOjE="));
}

TEST(CollectionTest, SharedWithMeStandsForTheSharedVideos)
{
    const QUrl thumbnail(QStringLiteral("https://cdn.tarnvik.example/t/s1.jpg"));
    // Five videos, one without a thumbnail, with a total of 30.
    const CollectionItem item =
        CollectionItem::sharedWithMe(sharedPage({videoWithThumbnail(QStringLiteral("s1"), thumbnail),
                                                    videoWithThumbnail(QStringLiteral("s2"), std::nullopt),
                                                    videoWithThumbnail(QStringLiteral("s3"), thumbnail),
                                                    videoWithThumbnail(QStringLiteral("s4"), thumbnail),
                                                    videoWithThumbnail(QStringLiteral("s5"), thumbnail)},
            30));
    // The pseudo item always has this fixed id, name and description, whatever the page holds.
    EXPECT_EQ(item.details,
        (CollectionDetails {QStringLiteral("shared-with-me"), QStringLiteral("Shared with me"),
            QStringLiteral("All the videos that have been shared with you directly"), false, true}));
    EXPECT_EQ(item.thumbnailUrls.size(), 4); // every video with a thumbnail, not cut to three
    // The counts come from the page: its total of 30, not the five videos given, and no child
    // collections.
    EXPECT_EQ(item.videosTotalCount, 30);
    EXPECT_EQ(item.collectionsTotalCount, 0);
    EXPECT_TRUE(item.isTopLevel());

    // A page with no videos still reports its total, here 7, with no thumbnails.
    const CollectionItem none = CollectionItem::sharedWithMe(sharedPage({}, 7));
    EXPECT_TRUE(none.thumbnailUrls.isEmpty());
    EXPECT_EQ(none.videosTotalCount, 7);
}

TEST(TopLevelCollectionsTest, PutsSharedWithMeFirstOnlyWhenSomethingIsShared)
{
    const PaginatedCollection<CollectionItem> collections =
        pageFromFragment(checkedFragment<graphql::CollectionPageFragment>(childPageJson()));
    // A real item given the reserved shared id, to show that the list neither moves nor drops it.
    CollectionItem impostor = collections[0];
    impostor.details.id = CollectionItem::sharedWithMeId;
    PaginatedCollection<CollectionItem> withImpostor = collections;
    withImpostor.append(impostor);

    // No shared page, or a shared page holding no videos despite a total of 5, leaves the list as
    // it is; an item is prepended only when videos are present.
    EXPECT_EQ((TopLevelCollections {std::nullopt, collections}).allCollections(), collections.elements);
    EXPECT_EQ((TopLevelCollections {sharedPage({}, 5), collections}).allCollections(), collections.elements);

    const PaginatedCollection<Video> two = sharedPage(
        {videoWithThumbnail(QStringLiteral("s1"), QUrl(QStringLiteral("https://cdn.example/1.jpg"))),
            videoWithThumbnail(QStringLiteral("s2"), std::nullopt)},
        2);
    // The shared item can stand alone when there are no collections.
    const QList<CollectionItem> onlyShared = TopLevelCollections {two, {}}.allCollections();
    ASSERT_EQ(onlyShared.size(), 1);
    EXPECT_EQ(onlyShared[0], CollectionItem::sharedWithMe(two));

    const QList<CollectionItem> all = TopLevelCollections {two, withImpostor}.allCollections();
    // The shared item, the two collections, then the impostor, which keeps its place at the end.
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0], CollectionItem::sharedWithMe(two));
    EXPECT_EQ(all[3], impostor);
}

TEST(TopLevelCollectionsTest, ReadsTheAnswerWithAndWithoutTheViewer)
{
    const QJsonObject page = childPageJson();
    const QJsonObject sharedVideos = jsonObject(R"({"__typename": "SharedVideosConnection", "totalCount": 3,
        "pageInfo": {"__typename": "PageInfo", "hasNextPage": true, "hasPreviousPage": false,
            "startCursor": "MQ", "endCursor": "Mw"}, "videos": []})");
    // Builds the query data by hand, with the channel's top-level page and the viewer's shared
    // videos.
    QJsonObject data {
        {QStringLiteral("channel"),
            QJsonObject {{QStringLiteral("__typename"), QStringLiteral("Channel")},
                {QStringLiteral("topLevelCollections"), page}}},
        {QStringLiteral("viewer"),
            QJsonObject {{QStringLiteral("__typename"), QStringLiteral("User")},
                {QStringLiteral("sharedWithMeVideos"), sharedVideos}}},
    };
    const TopLevelCollections withViewer = TopLevelCollections::fromData(
        checkedData(graphql::TopLevelCollectionsQuery(std::nullopt, true), data));
    // With the viewer present, the shared page is read with its total of 3, next to the two
    // collections.
    ASSERT_TRUE(withViewer.sharedWithMe.has_value());
    EXPECT_EQ(withViewer.sharedWithMe->totalCount, 3);
    EXPECT_EQ(withViewer.collections.count(), 2);

    // The second run drops the viewer, nulls the page and passes false to the query. This gives no
    // shared page and a default, empty collection page.
    data.remove(QStringLiteral("viewer"));
    data = edited(data, u"channel.topLevelCollections", QJsonValue::Null);
    const TopLevelCollections withoutViewer = TopLevelCollections::fromData(
        checkedData(graphql::TopLevelCollectionsQuery(std::nullopt, false), data));
    EXPECT_FALSE(withoutViewer.sharedWithMe.has_value());
    EXPECT_EQ(withoutViewer.collections, PaginatedCollection<CollectionItem>());
}
