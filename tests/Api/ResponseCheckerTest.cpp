// The response checker over recorded responses of the operations the program sends, and over broken
// copies of them.
#include "Api/GraphQL/ResponseChecker.h"

#include "Api/GraphQL/GraphQLError.h"
#include "Api/GraphQL/Mutations/CreateBlobMutation.h"
#include "Api/GraphQL/Mutations/CreateVideoMutation.h"
#include "Api/GraphQL/Mutations/UnregisterDeviceMutation.h"
#include "Api/GraphQL/Mutations/UploadVideoToSeriesMutation.h"
#include "Api/GraphQL/Queries/AllSeriesQuery.h"
#include "Api/GraphQL/Queries/TopLevelCollectionsQuery.h"
#include "Api/GraphQL/Queries/VideoQuery.h"
#include "Api/GraphQL/Queries/ViewerQuery.h"
#include "tests/Api/TestData.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::api::graphql;
using tarnvik::apitest::edited;

namespace {

// Runs checkedData on a response that should be rejected and returns the GraphQLError it throws,
// so each test can then compare the error's kind, path and message. If the response is accepted, a
// non-fatal gtest failure is recorded instead of throwing.
template <typename Operation>
GraphQLError checkFailure(const Operation& operation, const QJsonValue& data)
{
    try {
        (void)checkedData(operation, data);
    } catch (const GraphQLError& error) {
        // The error is returned by value, so the caller can still read its kind, path and message
        // after the catch block ends.
        return error;
    }
    ADD_FAILURE() << "the response must be rejected";
    // The function still has to return a GraphQLError after the recorded failure. This one has
    // kind missingData and empty strings, so the caller's own comparisons keep running and report
    // their mismatches too.
    return GraphQLError(GraphQLErrorKind::missingData, QString(), QString());
}

} // namespace

// The kept response map is compared with the whole data object. This shows that nothing in the
// recorded sign-in response was dropped or reshaped on its way through ViewerQuery's checks.
TEST(ResponseCheckerTest, AcceptsTheSignInResponse)
{
    const QJsonValue data = apitest::responseData(QStringLiteral("Viewer.json"));
    const ViewerQuery::Data result = checkedData(ViewerQuery(), data);
    EXPECT_EQ(result.responseMap().jsonObject(), data.toObject());
    const ViewerFragment viewer = result.viewer().fragments().viewerFragment();
    EXPECT_EQ(viewer.displayName(), QStringLiteral("Ann Example"));
    EXPECT_EQ(viewer.avatarUrl(), QStringLiteral("https://cdn.tarnvik.example/avatars/ann-256.png"));
    EXPECT_EQ(viewer.canUploadVideos(), true);
    EXPECT_EQ(result.channel().subdomain(), QStringLiteral("acme"));
    // The items of mobileCapabilities may be null. The middle one comes back as std::nullopt
    // rather than an empty string, and all three items keep their order.
    EXPECT_EQ(result.channel().mobileCapabilities(),
        (QList<std::optional<QString>> {QStringLiteral("upload"), std::nullopt, QStringLiteral("comments")}));
}

TEST(ResponseCheckerTest, AcceptsAPageOfSeriesWithTheirVideos)
{
    const QJsonValue data = apitest::responseData(QStringLiteral("AllSeries.json"));
    const AllSeriesQuery::Data result = checkedData(AllSeriesQuery(), data);
    EXPECT_EQ(result.responseMap().jsonObject(), data.toObject());

    // result() is optional. ASSERT_TRUE stops the test before the -> calls below would dereference
    // an empty page.
    const auto page = result.channel().result();
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->totalCount(), 3);
    EXPECT_EQ(page->pageInfo().fragments().pageInfoFragment().endCursor(), QStringLiteral("Mg"));
    const auto nodes = page->nodes();
    ASSERT_TRUE(nodes.has_value());
    ASSERT_EQ(nodes->size(), 3);
    // The second of the three nodes is null in the recording. It stays in the list as an empty
    // optional, so the nodes around it keep their indexes 0 and 2.
    EXPECT_FALSE(nodes->at(1).has_value());

    const SeriesFragment series = nodes->at(0)->fragments().seriesFragment();
    EXPECT_EQ(series.name(), QStringLiteral("Series 1"));
    const VideoPageFragment videos = series.watchableVideos()->fragments().videoPageFragment();
    ASSERT_EQ(videos.videos()->size(), 3);
    const VideoFragment second = videos.videos()->at(1)->fragments().videoFragment();
    EXPECT_EQ(second.visibility(), VideoVisibility::onChannel);
    EXPECT_EQ(second.lastPlayTime(), 12);
    EXPECT_EQ(second.highlights()->totalCount(), 2);
    const UserFragment uploader = second.uploader().fragments().userFragment();
    // The uploader's __typename picks the type case. For "UnknownUser", asUser() is empty, while
    // the first video's uploader has the User typename and yields a value.
    EXPECT_EQ(uploader.typename_(), QStringLiteral("UnknownUser"));
    EXPECT_FALSE(uploader.asUser().has_value());
    EXPECT_TRUE(videos.videos()
                    ->at(0)
                    ->fragments()
                    .videoFragment()
                    .uploader()
                    .fragments()
                    .userFragment()
                    .asUser()
                    .has_value());
}

TEST(ResponseCheckerTest, AcceptsTheUploadResponses)
{
    // An empty errors list together with an upload id is the accepted success shape of the blob
    // mutation's result.
    const auto blob = checkedData(
        CreateBlobMutation(QStringLiteral("clip.mp4"), 3, QStringLiteral("video/mp4"), QStringLiteral("x")),
        apitest::responseData(QStringLiteral("CreateBlob.json")));
    ASSERT_TRUE(blob.initiateDirectVideoUpload().has_value());
    EXPECT_TRUE(blob.initiateDirectVideoUpload()->errors().isEmpty());
    EXPECT_EQ(blob.initiateDirectVideoUpload()->uploadId(), QStringLiteral("eyJfcmFpbHMiOnsiZGF0YSI6NDJ9fQ"));

    // The optional arguments are passed as std::nullopt and the lists are empty. The check is made
    // against the recorded CreateVideo.json response.
    const auto created =
        checkedData(CreateVideoMutation(QStringLiteral("b"), std::nullopt, std::nullopt,
                        VideoVisibility::linkOnly, QStringList(), QStringList(), true, QStringList()),
            apitest::responseData(QStringLiteral("CreateVideo.json")));
    const VideoFragment video = created.createVideoFromDirectUpload()->video()->fragments().videoFragment();
    EXPECT_EQ(video.id(), QStringLiteral("V7"));
    EXPECT_EQ(video.width(), 1920);

    // This recording is a refusal. The result object is present, its video is null, and its errors
    // list holds two entries.
    const auto refused = checkedData(UploadVideoToSeriesMutation(QStringLiteral("b"), QStringLiteral("S1")),
        apitest::responseData(QStringLiteral("UploadVideoToSeries.json")));
    ASSERT_TRUE(refused.result().has_value());
    EXPECT_FALSE(refused.result()->video().has_value());
    const auto errors = refused.result()->errors();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0].typename_(), QStringLiteral("PermissionError"));
    // path is a nullable list of strings. The first error carries input.seriesId and the second
    // carries null, so both sides of the optional are covered.
    EXPECT_EQ(errors[0].path(), (QStringList {QStringLiteral("input"), QStringLiteral("seriesId")}));
    EXPECT_FALSE(errors[1].path().has_value());
    EXPECT_EQ(errors[1].message(), QStringLiteral("Upload expired"));

    const auto unregistered = checkedData(UnregisterDeviceMutation(QStringLiteral("token")),
        apitest::responseData(QStringLiteral("UnregisterDevice.json")));
    EXPECT_TRUE(unregistered.result()->errors().isEmpty());
}

// The same response key selected by two fragments must be checked once, against the union of both
// selections. The kept map must still equal the recording.
TEST(ResponseCheckerTest, MergesFieldsThatShareAResponseKey)
{
    const QJsonValue data = apitest::responseData(QStringLiteral("Video.json"));
    const VideoQuery::Data result = checkedData(VideoQuery(QStringLiteral("V9")), data);
    EXPECT_EQ(result.responseMap().jsonObject(), data.toObject());
    // node() and asVideo() are dereferenced directly because the recording's node has the Video
    // typename.
    const VideoNode video = result.node()->asVideo()->fragments().videoNode();
    // VideoFragment asks for the highlights' count, VideoNode for their nodes: one entry holds both.
    EXPECT_EQ(video.fragments().videoFragment().highlights()->totalCount(), 1);
    ASSERT_EQ(video.highlights()->nodes()->size(), 1);
    EXPECT_FALSE(
        video.highlights()->nodes()->at(0)->fragments().highlightFragment().highlightTitle().has_value());
    // The transcript, Zoom chat and attachment entries sit several levels deep under the same
    // node. Their values must read back exactly as recorded, for example a startTime of 61000 and
    // a byteSize of 2048576.
    EXPECT_EQ(video.transcript()->sections()->at(0)->cues()->size(), 2);
    EXPECT_EQ(video.zoomChats()->fragments().zoomChatTranscriptFragment().nodes()->at(0)->startTime(), 61000);
    EXPECT_EQ(video.attachments()->nodes()->at(0)->fragments().attachmentFragment().byteSize(), 2048576);

    // Removing any one of these keys must fail with missingField at exactly that dotted path.
    // Because node.highlights.totalCount and node.highlights.nodes are asked for by different
    // fragments, this shows that both fragments' selections are checked, not only the first one
    // met.
    for (const char* path :
        {"node.highlights.totalCount", "node.highlights.nodes", "node.taggedUsers.nodes"}) {
        SCOPED_TRACE(path);
        const QString key = QString::fromLatin1(path);
        const GraphQLError error =
            checkFailure(VideoQuery(QStringLiteral("V9")), edited(data, key, QJsonValue::Undefined));
        EXPECT_EQ(error.kind(), GraphQLErrorKind::missingField);
        EXPECT_EQ(error.path(), key);
    }
}

// Each case changes one value of the valid AllSeries recording. It expects the given error kind,
// an error path equal to the edited path, and a message that names that path.
TEST(ResponseCheckerTest, RejectsABrokenResponseNamingThePath)
{
    const QJsonValue data = apitest::responseData(QStringLiteral("AllSeries.json"));
    // path uses the same dotted notation as the checker's error paths, with [n] for list items, so
    // it can be compared with error.path() directly.
    struct Case {
        const char* path;
        QJsonValue replacement;
        GraphQLErrorKind kind;
    };
    // A removed key gives missingField, and null where the type is non-null gives nullValue. A
    // JSON value of the wrong shape gives wrongKind: a string for the integer width, the fraction
    // 95.5 for duration, the number 2 for the enum visibility, a string for a boolean, an object
    // where a list is expected and an array where an object is expected.
    const Case cases[] = {
        {"channel.result.totalCount", QJsonValue::Undefined, GraphQLErrorKind::missingField},
        {"channel.result.nodes[0].watchableVideos.videos[2].uploader.email", QJsonValue::Undefined,
            GraphQLErrorKind::missingField},
        {"channel.result.nodes[2].name", QJsonValue::Null, GraphQLErrorKind::nullValue},
        {"channel", QJsonValue::Null, GraphQLErrorKind::nullValue},
        {"channel.result.nodes[0].watchableVideos.videos[0].width", QStringLiteral("1920"),
            GraphQLErrorKind::wrongKind},
        {"channel.result.nodes[0].watchableVideos.videos[0].duration", 95.5, GraphQLErrorKind::wrongKind},
        {"channel.result.nodes[0].watchableVideos.videos[1].visibility", 2, GraphQLErrorKind::wrongKind},
        {"channel.result.nodes[0].canContribute", QStringLiteral("yes"), GraphQLErrorKind::wrongKind},
        {"channel.result.nodes", QJsonObject(), GraphQLErrorKind::wrongKind},
        {"channel.result.nodes[0].recentContributors.nodes[0]", QJsonArray(), GraphQLErrorKind::wrongKind},
        {"channel.result.pageInfo.hasNextPage", QJsonValue::Null, GraphQLErrorKind::nullValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        // data is const and edited returns a new value, so every case starts again from the
        // unbroken recording instead of piling up earlier edits.
        const GraphQLError error = checkFailure(AllSeriesQuery(), edited(data, path, c.replacement));
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.path(), path);
        // On failure, the actual message is streamed into the gtest output so the wrong text can
        // be seen.
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
    }
}

// Objects are checked key by key at the position each key is expected first: the order the text gives
// them, keys written twice (the last one counts), and keys the query does not select make no difference.
TEST(ResponseCheckerTest, ChecksObjectsWhateverOrderAndExtraKeysTheTextHas)
{
    const QJsonValue expected = apitest::responseData(QStringLiteral("Viewer.json"));
    // The first text reverses the recorded key order. The second writes id twice, null first, so
    // only the last value may count. The third adds unselected keys that sort before and after the
    // selected ones, plus "emails", which shares its start with the selected "email".
    const char* viewers[] = {
        R"({"canUploadVideos": true, "avatarUrl": "https://cdn.tarnvik.example/avatars/ann-256.png",
            "email": "ann@acme.example", "displayName": "Ann Example", "analyticsId": "a-7f3e",
            "id": "VXNlcjox", "__typename": "User"})",
        R"({"__typename": "User", "id": null, "analyticsId": "a-7f3e", "displayName": "Ann Example",
            "email": "ann@acme.example", "avatarUrl": "https://cdn.tarnvik.example/avatars/ann-256.png",
            "canUploadVideos": true, "id": "VXNlcjox"})",
        R"({"__typename": "User", "AAA": 1, "_a": 2, "id": "VXNlcjox", "analyticsId": "a-7f3e",
            "displayName": "Ann Example", "email": "ann@acme.example", "emails": [],
            "avatarUrl": "https://cdn.tarnvik.example/avatars/ann-256.png", "canUploadVideos": true, "zz": 3})",
    };
    for (const char* viewer : viewers) {
        SCOPED_TRACE(viewer);
        // However the text is written, the kept map must equal the recorded viewer object in its
        // expected form.
        const QJsonValue data = edited(expected, u"viewer", apitest::jsonObject(viewer));
        EXPECT_EQ(checkedData(ViewerQuery(), data).responseMap().jsonObject(), expected.toObject());
    }
    struct Case {
        const char* viewer;
        GraphQLErrorKind kind;
        const char* path;
    };
    // In the first case the misspelled key avatarUrls does not count as avatarUrl, so the field is
    // missing. In the second, id is written last as null, so the last value is the one checked and
    // the reported path is viewer.id.
    const Case cases[] = {
        {R"({"__typename": "User", "id": "VXNlcjox", "analyticsId": "a-7f3e", "displayName": "Ann Example",
            "email": "ann@acme.example", "canUploadVideos": true, "avatarUrls": "https://x.example/a"})",
            GraphQLErrorKind::missingField, "viewer.avatarUrl"},
        {R"({"__typename": "User", "id": "VXNlcjox", "analyticsId": "a-7f3e", "displayName": "Ann Example",
            "email": "ann@acme.example", "avatarUrl": null, "canUploadVideos": true, "id": null})",
            GraphQLErrorKind::nullValue, "viewer.id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewer);
        const GraphQLError error =
            checkFailure(ViewerQuery(), edited(expected, u"viewer", apitest::jsonObject(c.viewer)));
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.path(), QString::fromLatin1(c.path));
    }
}

TEST(ResponseCheckerTest, AcceptsNullWhereTheTypeIsNullable)
{
    // Every one of these paths is nullable in the query's types, so null must be accepted there.
    // The earlier null cases for channel, name and hasNextPage, by contrast, are rejected.
    const QJsonValue data = apitest::responseData(QStringLiteral("AllSeries.json"));
    for (const char* path :
        {"channel.result", "channel.result.nodes", "channel.result.nodes[0].watchableVideos",
            "channel.result.nodes[0].watchableVideos.videos[1].thumbnailUrl"}) {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(
            (void)checkedData(AllSeriesQuery(), edited(data, QString::fromLatin1(path), QJsonValue::Null)));
    }
}

TEST(ResponseCheckerTest, KeepsOnlyTheSelectedEntries)
{
    // Neither viewer.secret nor the top-level extensions entry is selected by ViewerQuery. Both
    // must be dropped, leaving a map equal to the unedited recording.
    QJsonValue data = apitest::responseData(QStringLiteral("Viewer.json"));
    data = edited(data, u"viewer.secret", QStringLiteral("not selected"));
    data = edited(data, u"extensions", QJsonObject());
    const ViewerQuery::Data result = checkedData(ViewerQuery(), data);
    EXPECT_FALSE(result.responseMap().contains(u"extensions"));
    EXPECT_FALSE(result.viewer().responseMap().contains(u"secret"));
    EXPECT_EQ(
        result.responseMap().jsonObject(), apitest::responseData(QStringLiteral("Viewer.json")).toObject());
}

TEST(ResponseCheckerTest, KeepsLargeIntegersExact)
{
    // 9007199254740993 is 2^53 + 1, the smallest positive integer a double cannot hold. A trip
    // through double would give 9007199254740992, so the test tells whether the value stays a
    // 64-bit integer.
    const QJsonValue data = edited(apitest::responseData(QStringLiteral("AllSeries.json")),
        u"channel.result.totalCount", QJsonValue(qint64(9007199254740993)));
    EXPECT_EQ(checkedData(AllSeriesQuery(), data).channel().result()->totalCount(), 9007199254740993);
}

TEST(ResponseCheckerTest, AppliesTypeCasesByTypename)
{
    const QJsonValue data = apitest::responseData(QStringLiteral("Video.json"));
    // Another node type carries its __typename only.
    const auto webhook = checkedData(VideoQuery(QStringLiteral("W1")),
        QJsonObject {{QStringLiteral("node"),
            QJsonObject {{QStringLiteral("__typename"), QStringLiteral("Webhook")}}}});
    EXPECT_FALSE(webhook.node()->asVideo().has_value());
    // node is nullable, so a null node checks fine and reads back as std::nullopt.
    EXPECT_EQ(
        checkedData(VideoQuery(QStringLiteral("X")), QJsonObject {{QStringLiteral("node"), QJsonValue::Null}})
            .node(),
        std::nullopt);

    // __typename is what picks the type case, so leaving it out must be rejected. The reported
    // path ends in __typename.
    const GraphQLError missingTypename = checkFailure(
        VideoQuery(QStringLiteral("V9")), edited(data, u"node.__typename", QJsonValue::Undefined));
    EXPECT_EQ(missingTypename.path(), QStringLiteral("node.__typename"));
}

TEST(ResponseCheckerTest, ExpectsAConditionalFieldOnlyWhenItsVariableSaysSo)
{
    // topLevelCollections is null, which the check accepts for this query. Only the presence of
    // the viewer entry differs between the two responses.
    const QJsonObject channel =
        apitest::jsonObject(R"({"__typename": "Channel", "topLevelCollections": null})");
    const QJsonObject withoutViewer {{QStringLiteral("channel"), channel}};
    const QJsonObject withViewer {{QStringLiteral("channel"), channel},
        {QStringLiteral("viewer"),
            apitest::jsonObject(R"({"__typename": "User", "sharedWithMeVideos": null})")}};

    // When the boolean argument is true, the viewer entry is expected and kept. When it is false,
    // the entry is neither required nor, as the check below shows, kept even if the response has
    // it.
    const auto firstPage = checkedData(TopLevelCollectionsQuery(std::nullopt, true), withViewer);
    EXPECT_TRUE(firstPage.viewer().has_value());
    const auto laterPage = checkedData(TopLevelCollectionsQuery(QStringLiteral("c"), false), withoutViewer);
    EXPECT_FALSE(laterPage.viewer().has_value());
    // An entry the condition did not ask for is not kept.
    EXPECT_FALSE(checkedData(TopLevelCollectionsQuery(QStringLiteral("c"), false), withViewer)
                     .responseMap()
                     .contains(u"viewer"));

    // With the condition true and no viewer entry, the response is rejected as missingField at the
    // top-level path "viewer".
    const GraphQLError error = checkFailure(TopLevelCollectionsQuery(std::nullopt, true), withoutViewer);
    EXPECT_EQ(error.kind(), GraphQLErrorKind::missingField);
    EXPECT_EQ(error.path(), QStringLiteral("viewer"));
}

TEST(ResponseCheckerTest, RejectsAResponseWithoutData)
{
    // Null and absent data both count as no data at all. An array is data of the wrong kind and is
    // reported at the path "data".
    EXPECT_EQ(checkFailure(ViewerQuery(), QJsonValue::Null).kind(), GraphQLErrorKind::missingData);
    EXPECT_EQ(checkFailure(ViewerQuery(), QJsonValue::Undefined).kind(), GraphQLErrorKind::missingData);
    const GraphQLError list = checkFailure(ViewerQuery(), QJsonArray());
    EXPECT_EQ(list.kind(), GraphQLErrorKind::wrongKind);
    EXPECT_EQ(list.path(), QStringLiteral("data"));
}

TEST(ResponseCheckerTest, NamesAConditionVariableThatIsNoBoolean)
{
    // The checker is built straight from the query's field list, so check can be called with data
    // and variables given separately.
    const ResponseChecker checker(&TopLevelCollectionsQuery::Data::fieldList);
    try {
        (void)checker.check(
            QJsonObject(), QJsonObject {{QStringLiteral("includeSharedWithMe"), QStringLiteral("yes")}});
        // This is reached only if check returns without throwing.
        ADD_FAILURE() << "a condition needs a boolean";
    } catch (const GraphQLError& error) {
        EXPECT_EQ(error.kind(), GraphQLErrorKind::invalidVariable);
        EXPECT_TRUE(error.message().contains(QStringLiteral("includeSharedWithMe")));
    }
}
