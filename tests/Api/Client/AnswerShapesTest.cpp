// What each operation makes of the answers that hold something other than what it asked for: an object
// of another kind, a list left out, an object of each kind a remote object can be.
#include "tests/Api/Client/OperationCases.h"
#include "tests/Api/Client/SharedClient.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestData.h"

#include <QJsonArray>

#include <gtest/gtest.h>
#include <vector>

using namespace tarnvik;
namespace support = tarnvik::testing;
using api::APIClient;

namespace {

// One row of the table. It names the operation whose canned answer is edited, the call to make and
// the expected outcome, which is either a brief or an error case from apitest::outcome.
struct ShapeCase {
    const char* name;
    const char* operationName;
    apitest::BriefCall call;
    // The canned answer's entries replaced, by path.
    std::vector<std::pair<QString, QJsonValue>> edits;
    QString outcome;
};

// Lets gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const ShapeCase& row, std::ostream* out)
{
    *out << row.name;
}

// An object of the kind as the service sends it (tests/Api/Client/data/ObjectKinds.json).
QJsonValue objectOfKind(const char* kind)
{
    // Reads and parses the file again on each call and takes the member stored under the kind's
    // name.
    return support::parseJsonOrFail(support::readTestData(QStringLiteral("ObjectKinds.json")))
        .object()
        .value(QLatin1StringView(kind));
}

// A minimal object with only __typename and an id. Any operation that needs the other fields of
// that kind cannot read it.
QJsonObject bareObject(const char* typeName)
{
    return QJsonObject {{QStringLiteral("__typename"), QLatin1StringView(typeName)},
        {QStringLiteral("id"), QStringLiteral("T3RoZXI6MQ==")}};
}

// The one call shared by every "Object" row: fetchRemoteObject by id.
const apitest::BriefCall fetchObject =
    apitest::briefly([](APIClient& c) { return c.fetchRemoteObject(QStringLiteral("X1")); });

const std::vector<ShapeCase>& shapeCases()
{
    // Built once, on the first call. Outcomes are "invalidResponse" or "notFound" for errors, and
    // briefs otherwise. " | 0 | last" is an empty page: no element briefs, a total count of 0, and
    // no next page. "empty" is an object container with no member set.
    static const std::vector<ShapeCase> cases {
        // One object by id: the kind asked for or an error.
        {"videoThatIsACollection", "Video",
            apitest::briefly([](APIClient& c) { return c.fetchVideo(QStringLiteral("V9")); }),
            {{"data.node", objectOfKind("Collection")}}, "invalidResponse"},
        {"collectionThatIsAVideo", "Collection",
            apitest::briefly([](APIClient& c) { return c.fetchCollection(QStringLiteral("V7")); }),
            {{"data.node", bareObject("Video")}}, "invalidResponse"},
        {"zoomChatsOfACollection", "VideoZoomChats",
            apitest::briefly([](APIClient& c) { return c.fetchZoomChats(apitest::videoArgument()); }),
            {{"data.node", bareObject("Collection")}}, "notFound"},
        {"zoomChatsOfAVideoWithoutChat", "VideoZoomChats",
            apitest::briefly([](APIClient& c) { return c.fetchZoomChats(apitest::videoArgument()); }),
            {{"data.node.zoomChats", QJsonValue::Null}}, "notFound"},
        {"seriesVideosOfAVideo", "SeriesVideos",
            apitest::briefly([](APIClient& c) { return c.fetchSeriesVideos(QStringLiteral("V7")); }),
            {{"data.result", bareObject("Video")}}, "invalidResponse"},
        {"seriesVideosWithoutList", "SeriesVideos",
            apitest::briefly([](APIClient& c) { return c.fetchSeriesVideos(QStringLiteral("S1")); }),
            {{"data.result.watchableVideos", QJsonValue::Null}}, "invalidResponse"},
        {"taggingsOfAVideo", "Taggings",
            apitest::briefly([](APIClient& c) { return c.fetchTaggings(apitest::tagArgument()); }),
            {{"data.node", bareObject("Video")}}, "invalidResponse"},
        {"privateTaggingsOfAVideo", "PrivateTaggings",
            apitest::briefly([](APIClient& c) { return c.fetchPrivateTaggings(apitest::tagArgument()); }),
            {{"data.node", bareObject("Video")}}, "invalidResponse"},
        {"userVideosWithoutList", "UserVideos",
            apitest::briefly([](APIClient& c) { return c.fetchUserVideos(QStringLiteral("VXNlcjox")); }),
            {{"data.channel.user.videos", QJsonValue::Null}}, "invalidResponse"},
        // Data with errors is data: a missing user is still the operation's own failure.
        {"userMissingBesideErrors", "User",
            apitest::briefly([](APIClient& c) { return c.fetchUser(QStringLiteral("VXNlcjo5")); }),
            {{"data.channel.user", QJsonValue::Null},
                {"errors",
                    QJsonArray({QJsonObject {{QStringLiteral("message"), QStringLiteral("No such user")}}})}},
            "invalidResponse"},
        // A payload without errors that lacks its object: also where the document declares it never null.
        {"commentPayloadWithoutComment", "PostCommentToVideo", apitest::briefly([](APIClient& c) {
             // A comment on a video with only the text given. The two std::nullopt arguments leave
             // the other optional parts out.
             return c.postComment(apitest::videoArgument(), std::nullopt, QStringLiteral("Hi"), std::nullopt);
         }),
            {{"data.result.comment", QJsonValue::Null}}, "invalidResponse"},
        {"unsubscribedThreadPayloadWithoutThread", "UnsubscribeFromCommentThread",
            apitest::briefly([](APIClient& c) {
                // A thread that has only its id set. The other fields keep their default values,
                // which is enough for the call.
                api::CommentThread thread;
                thread.id = QStringLiteral("Q29tbWVudDox");
                return c.unsubscribeFromCommentThread(thread);
            }),
            {{"data.result.comment", QJsonValue::Null}}, "invalidResponse"},
        // Lists: an empty page, or the error the operation names.
        {"collectionVideosOfAVideo", "CollectionVideos",
            apitest::briefly([](APIClient& c) { return c.fetchCollectionVideos(QStringLiteral("V7")); }),
            {{"data.node", bareObject("Video")}}, " | 0 | last"},
        {"collectionVideosWithoutList", "CollectionVideos", apitest::briefly([](APIClient& c) {
             return c.fetchCollectionVideos(QStringLiteral("Q29sOjE="));
         }),
            {{"data.node.videos", QJsonValue::Null}}, " | 0 | last"},
        {"collectionsWithoutNodes", "Collections",
            apitest::briefly([](APIClient& c) { return c.fetchCollections(); }),
            {{"data.channel.collections.nodes", QJsonValue::Null}}, "invalidResponse"},
        {"queueWithoutNodes", "Queue", apitest::briefly([](APIClient& c) {
             using namespace api::graphql;
             // The queue is asked for in ascending order of creation time.
             return c.fetchQueue(QueueOrder(QueueOrderField::createdAt, OrderDirection::asc));
         }),
            {{"data.viewer.queueItems.nodes", QJsonValue::Null}}, " | 0 | last"},
        {"taggingsWithBothPages", "Taggings",
            apitest::briefly([](APIClient& c) { return c.fetchTaggings(apitest::tagArgument()); }),
            {{"data.node.privateTaggings",
                support::LoopbackTarnvikService::cannedAnswer(QStringLiteral("PrivateTaggings"))
                    .value(u"data")
                    .toObject()
                    .value(u"node")
                    .toObject()
                    .value(u"privateTaggings")}},
            "shared VGFnZ2luZzox VGFnZ2luZzoy+comment | 2 | after MQ; private VGFnZ2luZzox "
            "VGFnZ2luZzoy+comment | 2 | last"},
        // A remote object of each kind, and of one the client does not know.
        {"objectThatIsACollection", "Object", fetchObject, {{"data.node", objectOfKind("Collection")}},
            "collection 2024"},
        {"objectThatIsAUser", "Object", fetchObject, {{"data.node", objectOfKind("User")}}, "user VXNlcjox"},
        {"objectThatIsAComment", "Object", fetchObject, {{"data.node", objectOfKind("Comment")}},
            "video V7, series S1, comment Q29tbWVudDox"},
        {"objectThatIsAHighlight", "Object", fetchObject, {{"data.node", objectOfKind("Highlight")}},
            R"(video V8, highlight SGlnaGxpZ2h0OjE= The "big" reveal unsubscribed)"},
        {"objectThatIsATag", "Object", fetchObject, {{"data.node", objectOfKind("Tag")}}, "tag roadmap"},
        {"objectThatIsASeries", "Object", fetchObject, {{"data.node", objectOfKind("Series")}}, "series S1"},
        {"objectOfAnUnknownKind", "Object", fetchObject, {{"data.node", objectOfKind("Chapter")}}, "empty"},
        {"objectAtAnAddressOfAnUnknownKind", "ObjectByUrl", apitest::briefly([](APIClient& c) {
             // The address is taken as a URL. An item of a type the client does not know gives an
             // empty container, not an error.
             return c.fetchRemoteObject(QUrl(QStringLiteral("https://acme.tarnvik.example/chapters/1")));
         }),
            {{"data.item", bareObject("Webhook")}}, "empty"},
    };
    return cases;
}

// Takes the client and answerEdited from the shared fixture, with one instance for each ShapeCase
// row.
class AnswerShapesTest : public apitest::SharedClientTest<ShapeCase> { };

std::string shapeCaseName(const ::testing::TestParamInfo<ShapeCase>& info)
{
    // Used as the parameter's suffix in the test name. gtest accepts only letters, digits and
    // underscores, and names must be unique, which the camelCase row names meet.
    return info.param.name;
}

} // namespace

TEST_P(AnswerShapesTest, GivesWhatTheAnswerHolds)
{
    const ShapeCase& row = GetParam();
    // Starts from the operation's canned answer and replaces each listed path before the call is
    // made.
    answerEdited(QLatin1StringView(row.operationName), row.edits);

    // A mismatch prints both whole strings, so the brief shows exactly what the operation
    // returned.
    EXPECT_EQ(apitest::outcome(*s_client, row.call), row.outcome);
}

// Every row becomes one test under the prefix Answers, named by shapeCaseName.
INSTANTIATE_TEST_SUITE_P(Answers, AnswerShapesTest, ::testing::ValuesIn(shapeCases()), shapeCaseName);
