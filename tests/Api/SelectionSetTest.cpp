// The accessors, views, initialisers and factories of the generated selection sets, over maps made by
// hand and by the generated code.
#include "Api/GraphQL/Fragments/AttachmentFragment.h"
#include "Api/GraphQL/Fragments/CollectionDetailsFragment.h"
#include "Api/GraphQL/Fragments/CollectionItemFragment.h"
#include "Api/GraphQL/Fragments/HighlightFragment.h"
#include "Api/GraphQL/Fragments/NotificationFragment.h"
#include "Api/GraphQL/Fragments/NotificationItemFragment.h"
#include "Api/GraphQL/Fragments/ObjectFragment.h"
#include "Api/GraphQL/Fragments/PageInfoFragment.h"
#include "Api/GraphQL/Fragments/SeriesFragment.h"
#include "Api/GraphQL/Fragments/TagFragment.h"
#include "Api/GraphQL/Fragments/UserFragment.h"
#include "Api/GraphQL/Fragments/VideoFragment.h"
#include "Api/GraphQL/Fragments/VideoNode.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"
#include "Api/GraphQL/Fragments/ViewerFragment.h"
#include "Api/GraphQL/GraphQLError.h"
#include "Api/GraphQL/Mutations/CreateChapterMutation.h"
#include "Api/GraphQL/Mutations/CreateVideoMutation.h"
#include "Api/GraphQL/Mutations/UnregisterDeviceMutation.h"
#include "Api/GraphQL/Queries/CollectionVideosQuery.h"
#include "Api/GraphQL/Queries/SeriesVideosQuery.h"
#include "Api/GraphQL/Queries/TopLevelCollectionsQuery.h"
#include "Api/GraphQL/Queries/VideoQuery.h"
#include "Api/GraphQL/Queries/ViewerQuery.h"
#include "tests/Api/TestData.h"
#include "tests/support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::api::graphql;

namespace {

// Wraps parsed JSON in a ResponseMap and builds the set over it, so a test can read a set from
// literal text without calling its initialiser.
template <typename Set>
Set over(const char* json)
{
    return Set(ResponseMap(apitest::jsonObject(json)));
}

// Each concept holds only when the set declares the named static factory callable with these
// arguments. This lets static_assert check which factories exist.
template <typename Set>
concept HasMakeVideo = requires
{
    Set::makeVideo();
};
template <typename Set>
concept HasMakeZoomVideo = requires
{
    Set::makeZoomVideo();
};
template <typename Set>
concept HasMakeTag = requires
{
    Set::makeTag();
};
// makeSeries is probed with std::nullopt, so the concept matches a factory whose one parameter is
// optional.
template <typename Set>
concept HasMakeSeriesOfOnePage = requires
{
    Set::makeSeries(std::nullopt);
};

// The initialisers and factories that exist, and those that do not, follow from which fields apply.
static_assert(std::is_constructible_v<ViewerQuery::Data::Viewer, QString, QString, QString, QString,
    std::optional<QString>, std::optional<bool>>);
// SeriesFragment's initialiser takes its non-null fields as plain values and its nullable nested
// sets as optionals, in this order.
static_assert(std::is_constructible_v<SeriesFragment, QString, QString, QString, QString, bool, bool, bool,
    std::optional<SeriesFragment::WatchableVideo>, std::optional<SeriesFragment::RecentContributor>>);
// No initialiser of this Video set takes a single QString.
static_assert(
    !std::is_constructible_v<CreateVideoMutation::Data::CreateVideoFromDirectUpload::Video, QString>);
// VideoQuery's node offers a ZoomVideo factory but none for Video. NotificationItemFragment below
// shows the same split.
static_assert(HasMakeZoomVideo<VideoQuery::Data::Node> && !HasMakeVideo<VideoQuery::Data::Node>);
static_assert(HasMakeSeriesOfOnePage<SeriesVideosQuery::Data::Result>);
static_assert(HasMakeZoomVideo<NotificationItemFragment> && !HasMakeVideo<NotificationItemFragment>);
// ObjectFragment has a ZoomVideo factory but no Tag factory.
static_assert(HasMakeZoomVideo<ObjectFragment> && !HasMakeTag<ObjectFragment>);

} // namespace

// Each case reads one nullable getter from three maps: the key absent, the key null, and the key
// holding another kind of value. Every read must give none rather than throw.
TEST(SelectionSetTest, NullableGettersYieldNoneForAbsentNullAndWrongKindEntries)
{
    struct Case {
        const char* name;
        std::function<bool(const QJsonObject&)> isPresent;
    };
    const Case cases[] = {
        {"nullable integer",
            [](const QJsonObject& map) {
                return AttachmentFragment(ResponseMap(map)).byteSize().has_value();
            }},
        {"nullable text",
            [](const QJsonObject& map) {
                return AttachmentFragment(ResponseMap(map)).serviceName().has_value();
            }},
        {"nullable boolean",
            [](const QJsonObject& map) {
                return ViewerFragment(ResponseMap(map)).canUploadVideos().has_value();
            }},
        {"nullable object",
            [](const QJsonObject& map) {
                return SeriesFragment(ResponseMap(map)).watchableVideos().has_value();
            }},
        {"nullable list of objects",
            [](const QJsonObject& map) { return VideoPageFragment(ResponseMap(map)).videos().has_value(); }},
        {"nullable list of texts",
            [](const QJsonObject& map) {
                return UnregisterDeviceMutation::Data::Result::Error(ResponseMap(map)).path().has_value();
            }},
    };
    // keys[i] is the response key read by cases[i], so both arrays must keep the same order and
    // length.
    const char* keys[] = {"byteSize", "serviceName", "canUploadVideos", "watchableVideos", "videos", "path"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QString key = QString::fromLatin1(keys[i]);
        EXPECT_FALSE(cases[i].isPresent(QJsonObject()));
        EXPECT_FALSE(cases[i].isPresent(QJsonObject {{key, QJsonValue::Null}}));
        // A value of another kind: a boolean where nothing here holds one, and text for the boolean.
        const QJsonValue wrongKind =
            key == u"canUploadVideos" ? QJsonValue(QStringLiteral("yes")) : QJsonValue(true);
        EXPECT_FALSE(cases[i].isPresent(QJsonObject {{key, wrongKind}}));
    }
}

TEST(SelectionSetTest, NullableIntegerRejectsTextAndFractions)
{
    // A quoted number, a fraction and 1e300, which no 64-bit integer can hold, must each read as
    // none. Only a whole number such as 12 passes.
    for (const char* json : {R"({"duration": "12"})", R"({"duration": 2.5})", R"({"duration": 1e300})"}) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(over<VideoFragment>(json).duration().has_value());
    }
    EXPECT_EQ(over<VideoFragment>(R"({"duration": 12})").duration(), 12);
}

// A parsed answer holds its texts in more than one form (plain ASCII, other scripts, escapes); the getters
// read each back whole, in lists too.
TEST(SelectionSetTest, ReadsTextsOfAnyScriptAsTheServiceSentThem)
{
    // title mixes a precomposed é, a check mark and CJK text. thumbnailUrl holds escapes: a
    // newline, quotes and a surrogate pair.
    const VideoFragment video = over<VideoFragment>(R"({
        "id": "plain",
        "title": "Caf\u00e9 ✓ 日本語",
        "thumbnailUrl": "line\nnext \"quoted\" \ud83c\udfac",
        "taggedUsers": {"nodes": [{"displayName": "Åsa Øster"}, null]}
    })");
    EXPECT_EQ(video.id(), QStringLiteral("plain"));
    EXPECT_EQ(video.title(), QStringLiteral("Caf\u00e9 \u2713 \u65e5\u672c\u8a9e"));
    EXPECT_EQ(video.thumbnailUrl(), QStringLiteral("line\nnext \"quoted\" \U0001F3AC"));
    const auto nodes = video.taggedUsers()->nodes();
    // ASSERT guards the at() calls below. The null item must stay as none in second place.
    ASSERT_TRUE(nodes && nodes->size() == 2 && nodes->at(0) && !nodes->at(1));
    EXPECT_EQ(nodes->at(0)->fragments().userFragment().displayName(), QStringLiteral("\u00c5sa \u00d8ster"));
}

TEST(SelectionSetTest, KeepsIntegersExactAcrossSixtyFourBits)
{
    // 2^53 + 1 = 9007199254740993 is the smallest positive integer a double cannot hold. It stays
    // exact only if the value is kept as a 64-bit integer both through the initialiser and through
    // parsed text; the last read takes the smallest qint64.
    const qint64 large = (qint64(1) << 53) + 1;
    VideoFragment::Highlight highlight(large);
    EXPECT_EQ(highlight.totalCount(), large);
    EXPECT_EQ(over<VideoFragment::Highlight>(R"({"totalCount": 9007199254740993})").totalCount(), large);
    EXPECT_EQ(over<VideoFragment::Highlight>(R"({"totalCount": -9223372036854775808})").totalCount(),
        std::numeric_limits<qint64>::min());
}

TEST(SelectionSetTest, NonNullGettersThrowATypedErrorOnABrokenMap)
{
    struct Case {
        const char* json;
        GraphQLErrorKind kind;
    };
    // An absent key, an explicit null and a boolean written as text map to missingField, nullValue
    // and wrongKind in turn. Each error names the key in its path and in its message.
    const Case cases[] = {
        {R"({"__typename": "PageInfo"})", GraphQLErrorKind::missingField},
        {R"({"hasNextPage": null})", GraphQLErrorKind::nullValue},
        {R"({"hasNextPage": "true"})", GraphQLErrorKind::wrongKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            (void)over<PageInfoFragment>(c.json).hasNextPage();
            ADD_FAILURE() << "the broken entry must throw";
        } catch (const GraphQLError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.path(), QStringLiteral("hasNextPage"));
            EXPECT_TRUE(error.message().contains(QStringLiteral("hasNextPage")));
        }
    }
    // A non-null list rejects a null item, and typename_ throws on a map without __typename.
    // asUser also throws rather than giving none when __typename is absent.
    EXPECT_THROW(
        (void)over<UnregisterDeviceMutation::Data::Result>(R"({"errors": [null]})").errors(), GraphQLError);
    EXPECT_THROW((void)over<PageInfoFragment>("{}").typename_(), GraphQLError);
    EXPECT_THROW((void)over<UserFragment>(R"({"id": "u1"})").asUser(), GraphQLError);
}

// The getters try the position their key has in the map their set expects, then search: maps with more,
// fewer or other keys read the same.
TEST(SelectionSetTest, GettersReadTheirEntryWhateverElseTheMapHolds)
{
    struct Row {
        const char* json;
        std::optional<QString> email; // none: not a User
    };
    // The rows cover the expected layout, an UnknownUser without email, and the decoys Id and idx
    // around id. They also cover id written twice, where the later u1 must win, and keys in
    // another order.
    const Row rows[] = {
        {R"({"__typename": "User", "id": "u1", "displayName": "Ann", "avatarUrl": null, "email": "a@x",
            "mentionHtml": null})",
            QStringLiteral("a@x")},
        {R"({"__typename": "UnknownUser", "id": "u1", "displayName": "Ann", "avatarUrl": null})",
            std::nullopt},
        {R"({"__typename": "User", "Id": "no", "aaa": 0, "id": "u1", "displayName": "Ann", "email": "a@x",
            "idx": "no", "zzz": 1})",
            QStringLiteral("a@x")},
        {R"({"email": "a@x", "id": "u0", "displayName": "Ann", "__typename": "User", "id": "u1"})",
            QStringLiteral("a@x")},
        {R"({"displayName": "Ann", "id": "u1", "__typename": "User", "email": "a@x"})",
            QStringLiteral("a@x")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const UserFragment user = over<UserFragment>(row.json);
        EXPECT_EQ(user.id(), QStringLiteral("u1"));
        EXPECT_EQ(user.displayName(), QStringLiteral("Ann"));
        EXPECT_EQ(user.avatarUrl(), std::nullopt);
        const std::optional<UserFragment::AsUser> asUser = user.asUser();
        // email is read only through the User view, so an UnknownUser row compares as none.
        EXPECT_EQ(asUser ? std::optional(asUser->email()) : std::nullopt, row.email);
    }
    // Only the decoy idx is present, so the getter must not take it for id and has to report id as
    // missing.
    try {
        (void)over<UserFragment>(
            R"({"__typename": "User", "displayName": "Ann", "email": "a@x", "idx": "no"})")
            .id();
        ADD_FAILURE() << "a missing id must throw";
    } catch (const GraphQLError& error) {
        EXPECT_EQ(error.kind(), GraphQLErrorKind::missingField);
        EXPECT_EQ(error.path(), QStringLiteral("id"));
    }
}

TEST(SelectionSetTest, SettersLeaveAnExplicitNullForNone)
{
    // Setting none writes an explicit null instead of removing the key, so startCursor stays in
    // the map.
    PageInfoFragment pageInfo(true, false, QStringLiteral("a"), QStringLiteral("b"));
    pageInfo.setStartCursor(std::nullopt);
    EXPECT_TRUE(pageInfo.responseMap().contains(u"startCursor"));
    EXPECT_TRUE(pageInfo.responseMap().value(u"startCursor").isNull());
    EXPECT_FALSE(pageInfo.startCursor().has_value());
    EXPECT_EQ(pageInfo.endCursor(), QStringLiteral("b"));

    // Setting a nested set to none replaces the whole nested map with null.
    SeriesFragment series = over<SeriesFragment>(R"({"watchableVideos": {"__typename": "VideoConnection"}})");
    series.setWatchableVideos(std::nullopt);
    EXPECT_EQ(series.responseMap(), ResponseMap(apitest::jsonObject(R"({"watchableVideos": null})")));
}

TEST(SelectionSetTest, InitialisersWriteTypenameAndEveryParameter)
{
    struct Case {
        const char* name;
        ResponseMap made;
        const char* expected;
    };
    // Each made map is compared whole with its JSON. Every parameter and the __typename must
    // appear, and a none parameter must be written as null.
    const Case cases[] = {
        {"a factory of an abstract set",
            UserFragment::makeUnknownUser(QStringLiteral("u1"), QStringLiteral("Ann"), std::nullopt)
                .responseMap(),
            R"({"__typename": "UnknownUser", "id": "u1", "displayName": "Ann", "avatarUrl": null})"},
        {"a factory without parameters", NotificationItemFragment::makeZoomVideo().responseMap(),
            R"({"__typename": "ZoomVideo"})"},
        {"a factory with the fields of a fragment",
            ObjectFragment::makeUser(QStringLiteral("u1"), QStringLiteral("Ann"), std::nullopt,
                QStringLiteral("a@b.c"), std::nullopt)
                .responseMap(),
            R"({"__typename": "User", "id": "u1", "displayName": "Ann", "avatarUrl": null, "email": "a@b.c", "mentionHtml": null})"},
        {"a list with a missing item",
            CollectionItemFragment::Video(5,
                QList<std::optional<CollectionItemFragment::Video::Node>> {
                    std::nullopt, CollectionItemFragment::Video::Node(QStringLiteral("t.png"))})
                .responseMap(),
            R"({"__typename": "VideoConnection", "totalCount": 5,
                "nodes": [null, {"__typename": "Video", "thumbnailUrl": "t.png"}]})"},
        {"no list", CollectionItemFragment::Video(5, std::nullopt).responseMap(),
            R"({"__typename": "VideoConnection", "totalCount": 5, "nodes": null})"},
        {"two keys only", CollectionItemFragment::Child(3).responseMap(),
            R"({"__typename": "CollectionConnection", "totalCount": 3})"},
        {"a nested set",
            TagFragment(QStringLiteral("t1"), QStringLiteral("cats"), QStringLiteral("<b>cats</b>"), false,
                TagFragment::PublicTagging(3))
                .responseMap(),
            R"({"__typename": "Tag", "id": "t1", "name": "cats", "taggableHtml": "<b>cats</b>", "viewerIsSubscribed": false,
                "publicTaggings": {"__typename": "TaggingConnection", "totalCount": 3}})"},
        {"a root set",
            ViewerQuery::Data(ViewerQuery::Data::Viewer(QStringLiteral("u1"), QStringLiteral("a1"),
                                  QStringLiteral("Ann"), QStringLiteral("a@b.c"), std::nullopt, std::nullopt),
                ViewerQuery::Data::Channel(QStringLiteral("9"), std::nullopt, QStringLiteral("Acme"),
                    QStringLiteral("acme"),
                    QList<std::optional<QString>> {QStringLiteral("upload"), std::nullopt}))
                .responseMap(),
            R"({"__typename": "Query",
                "viewer": {"__typename": "User", "id": "u1", "analyticsId": "a1", "displayName": "Ann", "email": "a@b.c",
                           "avatarUrl": null, "canUploadVideos": null},
                "channel": {"__typename": "Channel", "databaseId": "9", "description": null, "name": "Acme", "subdomain": "acme",
                            "mobileCapabilities": ["upload", null]}})"},
        {"an error in path-first order",
            CreateChapterMutation::Data::Result::Error::makeValidationError(
                std::nullopt, QStringLiteral("too long"))
                .responseMap(),
            R"({"__typename": "ValidationError", "path": null, "message": "too long"})"},
        {"a condition's field given none",
            TopLevelCollectionsQuery::Data(
                TopLevelCollectionsQuery::Data::Channel(std::nullopt), std::nullopt)
                .responseMap(),
            R"({"__typename": "Query", "channel": {"__typename": "Channel", "topLevelCollections": null}, "viewer": null})"},
        {"an abstract set's factory with the view's field",
            SeriesVideosQuery::Data::Result::makeSeries(std::nullopt).responseMap(),
            R"({"__typename": "Series", "watchableVideos": null})"},
        {"the empty node of a type without view",
            CollectionVideosQuery::Data::Node::makeVideo().responseMap(), R"({"__typename": "Video"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made, ResponseMap(apitest::jsonObject(c.expected)));
    }
}

TEST(SelectionSetTest, AFieldSelectedTwiceHasOneEntryAndOneAccessor)
{
    // These are VideoFragment's nineteen parameters. createdAt is selected twice by the set, yet
    // it takes one parameter and one key.
    const VideoFragment video(QStringLiteral("v1"), QStringLiteral("2024-01-01"),
        QStringLiteral("2024-01-02"), std::nullopt, QStringLiteral("Demo"), QStringLiteral("https://v/1"),
        std::nullopt, std::nullopt, QStringLiteral("2024-01-03"), true, VideoVisibility::linkOnly, false,
        false, std::nullopt, 1920, 1080,
        VideoFragment::Uploader::makeUnknownUser(QStringLiteral("u0"), QStringLiteral("Guest"), std::nullopt),
        std::nullopt, VideoFragment::Highlight(0));
    const QStringList keys = video.responseMap().keys();
    EXPECT_EQ(keys.count(QStringLiteral("createdAt")), 1);
    EXPECT_EQ(keys.size(), 20); // __typename and nineteen parameters
    EXPECT_EQ(video.createdAt(), QStringLiteral("2024-01-01"));
    EXPECT_EQ(video.visibility(), VideoVisibility::linkOnly);
    // The enum field is stored as its raw text, LINK_ONLY for linkOnly.
    EXPECT_EQ(video.responseMap().value(u"visibility").toString(), QStringLiteral("LINK_ONLY"));
    // An uploader made by makeUnknownUser has no User view.
    EXPECT_FALSE(video.uploader().fragments().userFragment().asUser().has_value());
}

TEST(SelectionSetTest, AnOpenEnumFieldKeepsAnUnknownValue)
{
    // SNOOZED is no declared state, so it stays unknown_ with its text. UNKNOWN, by contrast,
    // decodes to the schema's own reason case.
    NotificationFragment notification =
        over<NotificationFragment>(R"({"state": "SNOOZED", "reason": "UNKNOWN"})");
    EXPECT_EQ(notification.state().knownCase(), NotificationState::unknown_);
    EXPECT_EQ(notification.state().rawValue(), QStringLiteral("SNOOZED"));
    EXPECT_EQ(notification.reason(), NotificationReason::unknown);
    // Writing the unknown state back stores its raw text unchanged. A number in place of the state
    // text throws on reading.
    notification.setState(notification.state());
    EXPECT_EQ(notification.responseMap().value(u"state").toString(), QStringLiteral("SNOOZED"));
    EXPECT_THROW((void)over<NotificationFragment>(R"({"state": 1})").state(), GraphQLError);
}

TEST(SelectionSetTest, TypeConditionedViewsFollowTheTypename)
{
    const UserFragment unknown =
        UserFragment::makeUnknownUser(QStringLiteral("u0"), QStringLiteral("Guest"), std::nullopt);
    EXPECT_FALSE(unknown.asUser().has_value());
    EXPECT_EQ(unknown.displayName(), QStringLiteral("Guest"));

    const UserFragment known = UserFragment::makeUser(QStringLiteral("u1"), QStringLiteral("Ann"),
        std::nullopt, QStringLiteral("ann@example.com"), QStringLiteral("@ann"));
    ASSERT_TRUE(known.asUser().has_value());
    EXPECT_EQ(known.asUser()->email(), QStringLiteral("ann@example.com"));
    // The User view wraps the same map as its owner, not a subset of it.
    EXPECT_EQ(known.asUser()->responseMap(), known.responseMap());

    // Setting the view to none leaves the UnknownUser map untouched. Assigning known's view turns
    // the copy into known's whole map, __typename included.
    UserFragment changed = unknown;
    changed.setAsUser(std::nullopt);
    EXPECT_EQ(changed.responseMap(), unknown.responseMap());
    changed.setAsUser(known.asUser());
    EXPECT_EQ(changed.responseMap(), known.responseMap());

    // A Highlight typename opens asHighlight only, and the nested annotation fragment reads the
    // same type.
    const ObjectFragment highlight = over<ObjectFragment>(R"({"__typename": "Highlight", "id": "h1"})");
    EXPECT_FALSE(highlight.asComment().has_value());
    ASSERT_TRUE(highlight.asHighlight().has_value());
    EXPECT_TRUE(highlight.asHighlight()->fragments().annotationFragment().asHighlight().has_value());
    // The map made by makeChapter opens none of the views.
    const ObjectFragment chapter = ObjectFragment::makeChapter();
    EXPECT_FALSE(chapter.asVideo() || chapter.asCollection() || chapter.asComment() || chapter.asHighlight()
        || chapter.asUser() || chapter.asTag() || chapter.asSeries());
}

TEST(SelectionSetTest, AConditionalFragmentAppliesOnlyToItsTypes)
{
    // A Video item carries the type-conditioned video-with-series fragment over its own map. A
    // ZoomVideo lacks it, and the Collection view exposes its collection fragment over the same
    // map.
    const NotificationItemFragment video =
        over<NotificationItemFragment>(R"({"__typename": "Video", "id": "v1"})");
    EXPECT_FALSE(video.asCollection() || video.asComment() || video.asTagging() || video.asSeries());
    ASSERT_TRUE(video.fragments().videoWithSeriesFragment().has_value());
    EXPECT_EQ(video.fragments().videoWithSeriesFragment()->responseMap(), video.responseMap());

    const NotificationItemFragment zoom = NotificationItemFragment::makeZoomVideo();
    EXPECT_FALSE(zoom.fragments().videoWithSeriesFragment().has_value());
    EXPECT_FALSE(zoom.asCollection() || zoom.asComment() || zoom.asTagging() || zoom.asSeries());

    const NotificationItemFragment collection =
        over<NotificationItemFragment>(R"({"__typename": "Collection", "id": "k1"})");
    ASSERT_TRUE(collection.asCollection().has_value());
    EXPECT_FALSE(collection.asCollection()->fragments().videoWithSeriesFragment().has_value());
    EXPECT_EQ(collection.asCollection()->fragments().collectionItemFragment().responseMap(),
        collection.responseMap());
}

TEST(SelectionSetTest, AssigningFragmentsMergesTheirEntries)
{
    // Assigning none to a fragment that does not apply leaves the map as it was.
    NotificationItemFragment item = NotificationItemFragment::makeZoomVideo();
    auto fragments = item.fragments();
    fragments.setVideoWithSeriesFragment(std::nullopt);
    EXPECT_EQ(fragments.responseMap(), item.responseMap());

    VideoPageFragment::Video page =
        over<VideoPageFragment::Video>(R"({"__typename": "Video", "id": "old", "title": "Kept"})");
    auto pageFragments = page.fragments();
    VideoFragment replacement = pageFragments.videoFragment();
    replacement.setId(QStringLiteral("new"));
    replacement.setUrl(QStringLiteral("https://v/new"));
    // The copy changes alone until it is assigned back.
    EXPECT_EQ(page.fragments().videoFragment().id(), QStringLiteral("old"));
    // Both steps are needed: setVideoFragment writes into the fragments copy, and setFragments
    // merges that copy into page.
    pageFragments.setVideoFragment(replacement);
    page.setFragments(pageFragments);
    // The merge keeps title, which the replacement carried over from page, and adds url.
    EXPECT_EQ(page.responseMap(),
        ResponseMap(apitest::jsonObject(
            R"({"__typename": "Video", "id": "new", "title": "Kept", "url": "https://v/new"})")));

    // Keys the assigned map lacks stay; keys in both take the assigned value.
    PageInfoFragment pageInfo(true, true, QStringLiteral("s"), QStringLiteral("e"));
    // extra is no PageInfoFragment key, so the merge keeps it. hasNextPage false is overwritten
    // with true from pageInfo.
    VideoPageFragment::PageInfo owner =
        over<VideoPageFragment::PageInfo>(R"({"__typename": "PageInfo", "extra": 1, "hasNextPage": false})");
    auto ownerFragments = owner.fragments();
    ownerFragments.setPageInfoFragment(pageInfo);
    owner.setFragments(ownerFragments);
    EXPECT_EQ(owner.responseMap().value(u"extra").toInt(), 1);
    EXPECT_TRUE(owner.fragments().pageInfoFragment().hasNextPage());
}

TEST(SelectionSetTest, ReadsAliasedFieldsOnlyUnderTheirResponseKey)
{
    // videos is read only under its alias: a nodes key does not count, while an array under videos
    // does, null items included.
    EXPECT_FALSE(over<VideoPageFragment>(R"({"nodes": []})").videos().has_value());
    EXPECT_EQ(over<VideoPageFragment>(R"({"videos": [null, {"__typename": "Video"}]})").videos()->size(), 2);
    // The same holds for highlightTitle: a title key is ignored.
    EXPECT_FALSE(over<HighlightFragment>(R"({"title": "Intro"})").highlightTitle().has_value());
    EXPECT_EQ(
        over<HighlightFragment>(R"({"highlightTitle": "Intro"})").highlightTitle(), QStringLiteral("Intro"));
}

TEST(SelectionSetTest, ListsKeepNullItemsInTheirPlaces)
{
    // The middle null item must keep its place, so the later node stays at index 2.
    const auto nodes = over<SeriesFragment::RecentContributor>(
        R"({"nodes": [{"__typename": "User", "id": "a"}, null, {"__typename": "User", "id": "b"}]})")
                           .nodes();
    ASSERT_TRUE(nodes.has_value());
    ASSERT_EQ(nodes->size(), 3);
    EXPECT_EQ(nodes->at(0)->fragments().userFragment().id(), QStringLiteral("a"));
    EXPECT_FALSE(nodes->at(1).has_value());
    EXPECT_EQ(nodes->at(2)->fragments().userFragment().id(), QStringLiteral("b"));
    // A list with an item of another kind is no list of optional maps.
    EXPECT_FALSE(over<SeriesFragment::RecentContributor>(R"({"nodes": [3]})").nodes().has_value());
}

TEST(SelectionSetTest, FieldListsAreFreshAndPossibleTypesShared)
{
    // fieldList is compared only by value. possibleTypes must return the same list on every call,
    // so its address is stable.
    EXPECT_EQ(VideoNode::fieldList(), VideoNode::fieldList());
    EXPECT_EQ(&ObjectFragment::possibleTypes(), &ObjectFragment::possibleTypes());
    // ObjectFragment spans nineteen possible types. UserFragment's two are listed in this order.
    EXPECT_EQ(ObjectFragment::possibleTypes().size(), 19);
    EXPECT_EQ(
        UserFragment::possibleTypes(), (QStringList {QStringLiteral("UnknownUser"), QStringLiteral("User")}));
    EXPECT_EQ(CollectionDetailsFragment::possibleTypes(), QStringList {QStringLiteral("Collection")});
}

TEST(SelectionSetTest, CollectionDetailsKeepFalseApartFromNone)
{
    // A description given as none is stored as null, while isSecret false stays a real false
    // boolean.
    const CollectionDetailsFragment details(
        QStringLiteral("k1"), QStringLiteral("Team"), std::nullopt, false, true);
    EXPECT_TRUE(details.responseMap().value(u"description").isNull());
    EXPECT_FALSE(details.description().has_value());
    EXPECT_FALSE(details.isSecret());
}
