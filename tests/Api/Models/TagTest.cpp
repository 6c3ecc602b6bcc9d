// Tags and taggings.
#include "Api/Models/Tag.h"

#include "Api/GraphQL/Fragments/TagFragment.h"
#include "Api/GraphQL/Fragments/TaggingFragment.h"
#include "Api/GraphQL/Fragments/TaggingPageFragment.h"
#include "Api/Models/Series.h"
#include "Api/Models/Subscribable.h"
#include "Api/Models/Tagging.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

// Checked at compile time: both Tag and Series satisfy the Subscribable concept.
static_assert(Subscribable<Tag> && Subscribable<Series>);

namespace {

Tagging taggingOf(const QJsonObject& json)
{
    return Tagging::fromFragment(checkedFragment<graphql::TaggingFragment>(json));
}

} // namespace

TEST(TagTest, CountsThePublicTaggingsTheServiceReports)
{
    // The count comes from publicTaggings.totalCount. The aggregate's fields run id, name, that
    // count, taggableHtml, isSubscribed.
    const Tag tag =
        Tag::fromFragment(checkedFragment<graphql::TagFragment>(R"({"__typename": "Tag", "id": "VGFnOjE=",
        "name": "roadmap", "taggableHtml": "<b>#roadmap</b>",
        "publicTaggings": {"__typename": "TaggingConnection", "totalCount": 0}, "viewerIsSubscribed": false})"));
    EXPECT_EQ(tag,
        (Tag {QStringLiteral("VGFnOjE="), QStringLiteral("roadmap"), 0, QStringLiteral("<b>#roadmap</b>"),
            false}));
    // taggableHtml is optional, and equality tells absent from present, as it does for the
    // subscription flag.
    Tag withoutHtml = tag;
    withoutHtml.taggableHtml.reset();
    EXPECT_NE(withoutHtml, tag);
    Tag subscribed = tag;
    subscribed.isSubscribed = true;
    EXPECT_NE(subscribed, tag);
    // Two ThreadSubscriptions built from the same string are equal and hash alike.
    EXPECT_EQ(ThreadSubscription {QStringLiteral("s1")}, ThreadSubscription {QStringLiteral("s1")});
    EXPECT_EQ(qHash(ThreadSubscription {QStringLiteral("s1")}, 2),
        qHash(ThreadSubscription {QStringLiteral("s1")}, 2));
}

TEST(TaggingTest, HoldsTheCommentOnlyWhenTheTaggedObjectIsOne)
{
    // taggingJson takes the tagged object. With null, and with a plain Video object, comment stays
    // empty.
    const Tagging onVideo = taggingOf(taggingJson(QJsonValue::Null));
    EXPECT_EQ(onVideo.id, QStringLiteral("VGFnZ2luZzox"));
    EXPECT_EQ(onVideo.tagger.id, QStringLiteral("VXNlcjox"));
    EXPECT_EQ(onVideo.video.id, QStringLiteral("V7"));
    EXPECT_EQ(onVideo.comment, std::nullopt);

    EXPECT_EQ(taggingOf(taggingJson(jsonObject(R"({"__typename": "Video"})"))).comment, std::nullopt);

    // Only a comment thread fills comment, and it equals the Comment read from the same JSON
    // through CommentFragment.
    const Tagging onComment = taggingOf(taggingJson(commentThreadJson()));
    ASSERT_TRUE(onComment.comment.has_value());
    EXPECT_EQ(*onComment.comment,
        Comment::fromFragment(checkedFragment<graphql::CommentFragment>(commentThreadJson())));
    EXPECT_NE(onComment, onVideo);
}

TEST(TaggingTest, NeedsItsTagger)
{
    // A null user fails conversion with the path Tagging.user, and a createdAt without seconds
    // fails as invalidDateTime.
    const ConversionError error = conversionFailure(
        [] { return taggingOf(edited(taggingJson(QJsonValue::Null), u"user", QJsonValue::Null)); });
    EXPECT_EQ(error.path(), QStringLiteral("Tagging.user"));
    EXPECT_EQ(conversionFailure([] {
        return taggingOf(
            edited(taggingJson(QJsonValue::Null), u"createdAt", QStringLiteral("2024-03-04T10:00Z")));
    }).kind(),
        ConversionErrorKind::invalidDateTime);
}

TEST(TaggingTest, PagesAndPairsOfPagesCompareInFull)
{
    // One of the two nodes is null, so the page holds one tagging while totalCount stays the
    // reported 9.
    const QJsonObject pageJson {
        {QStringLiteral("__typename"), QStringLiteral("TaggingConnection")},
        {QStringLiteral("totalCount"), 9},
        {QStringLiteral("pageInfo"), jsonObject(R"({"__typename": "PageInfo", "hasNextPage": false,
            "hasPreviousPage": false, "startCursor": null, "endCursor": null})")},
        {QStringLiteral("nodes"), QJsonArray {taggingJson(QJsonValue::Null), QJsonValue::Null}},
    };
    const PaginatedCollection<Tagging> page =
        pageFromFragment(checkedFragment<graphql::TaggingPageFragment>(pageJson));
    EXPECT_EQ(page.count(), 1);
    EXPECT_EQ(page.totalCount, 9);

    // Taggings pairs two pages, the second one default here. Equality and hashing compare both
    // pages in full, so a different second page, or a first page with totalCount 8, makes the pair
    // unequal.
    const Taggings shared {page, {}};
    EXPECT_EQ(shared, (Taggings {page, {}}));
    EXPECT_NE(shared, (Taggings {page, page}));
    PaginatedCollection<Tagging> otherShared = page;
    otherShared.totalCount = 8;
    EXPECT_NE(shared, (Taggings {otherShared, {}}));
    EXPECT_EQ(qHash(shared, 1), qHash(Taggings {page, {}}, 1));
}
