// The operations of the upload: the blob slot, the video made of it, and the series to send it to.
#include "Api/Digest/ChecksumGenerator.h"
#include "Api/Http/HTTPClient.h"
#include "Api/Models/Group.h"
#include "Util/DecodingError.h"
#include "tests/Api/Client/ClientFixture.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using api::APIError;
using Endpoint = support::LoopbackTarnvikService::Endpoint;

namespace {

// Tests the client's upload operations and series paging against the loopback service, and the
// display labels of video visibilities. The uploadedBlob helper writes a 4096-byte recording,
// computes its checksum, asks createBlob for a slot with that size and digest, and uploads the
// file through HTTPClient to the slot's URL with the slot's headers. It returns the blob id, which
// the video and series tests then send. lastVariables decodes the body of the latest request
// recorded for an operation and returns its "variables" object, so tests check what the client
// actually sent. Failure tests call m_service.fail before each client call to replace the graphql
// endpoint's answer, then compare the APIError that failureOf reports.
class OperationsTest : public support::ClientTest {
protected:
    // A recording uploaded to a new slot: its blob identifier.
    QString uploadedBlob()
    {
        // A fixed file name is enough, because each fixture gets its own temporary directory.
        const QString path = m_folder.filePath(QStringLiteral("Recording.mp4"));
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void and this helper returns a QString; a failed open is recorded and the test
        // goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // 4096 bytes of 'v' make the checksum's byteSize 4096, which is the size the slot request
        // declares.
        file.write(QByteArray(4096, 'v'));
        file.close();
        api::ChecksumGenerator generator(QUrl::fromLocalFile(path));
        const api::Checksum checksum = support::runTask(generator.compute());
        // The slot is requested with the file's real size and base64 digest, so the later upload
        // matches what the slot declared.
        const api::DirectUpload slot = support::runTask(m_client->createBlob(QStringLiteral("Recording.mp4"),
            QStringLiteral("video/mp4"), checksum.byteSize, checksum.base64));
        api::HTTPClient http(userAgent);
        // The upload goes to the slot's URL with the slot's headers exactly as returned.
        support::runTask(http.uploadFile(QUrl::fromLocalFile(path), slot.url, slot.headers));
        return slot.blobId;
    }

    // The variables the last request of the operation carried.
    QJsonObject lastVariables(const QString& operationName) const
    {
        // constLast needs at least one recorded request of this operation, so callers must have
        // run it first. If the body is not JSON, the document and its object are empty and the
        // result is an empty object.
        return QJsonDocument::fromJson(m_service.operationRequests(operationName).constLast().body)
            .object()
            .value(QStringLiteral("variables"))
            .toObject();
    }

    // QTemporaryDir deletes its directory when the fixture is destroyed, so each test's recording
    // is removed with it.
    QTemporaryDir m_folder;
};

} // namespace

// The slot's blob id comes from the loopback service, and the checksum must come back as the
// Content-MD5 header. The CreateBlob variables must carry the file name, the size (3) and the
// content type exactly as passed.
TEST_F(OperationsTest, ABlobSlotNamesTheFileAndItsChecksum)
{
    const api::DirectUpload slot = support::runTask(m_client->createBlob(QStringLiteral("Demo.mp4"),
        QStringLiteral("video/mp4"), 3, QStringLiteral("rL0Y20zC+Fzt72VPzMSk2A==")));

    EXPECT_EQ(slot.blobId, QStringLiteral("blob-1"));
    EXPECT_EQ(slot.headers.value(QStringLiteral("Content-MD5")), QStringLiteral("rL0Y20zC+Fzt72VPzMSk2A=="));
    const QJsonObject variables = lastVariables(QStringLiteral("CreateBlob"));
    EXPECT_EQ(variables.value(QStringLiteral("filename")).toString(), QStringLiteral("Demo.mp4"));
    EXPECT_EQ(variables.value(QStringLiteral("byteSize")).toInteger(), 3);
    EXPECT_EQ(variables.value(QStringLiteral("contentType")).toString(), QStringLiteral("video/mp4"));
}

// Each case replaces one answer. A payload with a non-empty errors list gives mutationError, even
// though it also has an id and a URL. A null payload gives invalidResponse. uploadHeaders text
// that parses, but holds a number where a header value belongs, also gives invalidResponse.
TEST_F(OperationsTest, ABlobSlotWithoutUsableFieldsOrWithErrorsFails)
{
    const struct {
        const char* name;
        QByteArray answer;
        APIError error;
    } cases[] = {
        {"payloadError",
            R"({"data":{"initiateDirectVideoUpload":{"__typename":"InitiateDirectVideoUploadPayload","uploadId":"b",
            "uploadHeaders":"{}","uploadUrl":"https://uploads.example/b","errors":[{"__typename":"ValidationError",
            "message":"Too big","path":["byteSize"]}]}}})",
            APIError::mutationError()},
        {"noPayload", R"({"data":{"initiateDirectVideoUpload":null}})", APIError::invalidResponse()},
        {"numberHeader",
            R"({"data":{"initiateDirectVideoUpload":{"__typename":"InitiateDirectVideoUploadPayload","uploadId":"b",
            "uploadHeaders":"{\"Content-Length\":3}","uploadUrl":"https://uploads.example/b","errors":[]}}})",
            APIError::invalidResponse()},
    };
    for (const auto& [name, answer, error] : cases) {
        // The answer is set again before every call, because each call uses up one replaced
        // answer.
        m_service.fail(Endpoint::graphql, {200, answer});
        EXPECT_EQ(failureOf(m_client->createBlob(QStringLiteral("Demo.mp4"), QStringLiteral("video/mp4"), 3,
                      QStringLiteral("rL0Y20zC+Fzt72VPzMSk2A=="))),
            error)
            << name;
    }
}

// When uploadHeaders is truncated JSON text, the client does not wrap the failure in an APIError.
// A util::DecodingError of kind dataCorrupted comes through, and its message must name the
// uploadHeaders field.
TEST_F(OperationsTest, ABlobSlotWhoseHeaderTextIsNoJsonFailsWithTheJsonReadersOwnError)
{
    m_service.fail(Endpoint::graphql,
        {200, R"({"data":{"initiateDirectVideoUpload":{"__typename":"InitiateDirectVideoUploadPayload",
            "uploadId":"b","uploadHeaders":"{\"Content-Type\": ","uploadUrl":"https://uploads.example/b",
            "errors":[]}}})"});

    // runTask raises the task's failure as an exception here, so the error's type can be caught
    // and inspected.
    try {
        support::runTask(m_client->createBlob(QStringLiteral("Demo.mp4"), QStringLiteral("video/mp4"), 3,
            QStringLiteral("rL0Y20zC+Fzt72VPzMSk2A==")));
        // Reached only if createBlob produced a slot from the broken header text.
        ADD_FAILURE() << "the slot was read";
    } catch (const util::DecodingError& error) {
        EXPECT_EQ(error.kind(), util::DecodingErrorKind::dataCorrupted);
        EXPECT_TRUE(error.message().contains(QStringLiteral("uploadHeaders")))
            << error.message().toStdString();
    } catch (...) {
        // Any other exception type also fails the test, with its description attached.
        ADD_FAILURE() << util::describeCurrentException().toStdString();
    }
}

// An empty title is sent as an empty string and not as null. The description must be present as
// JSON null, visibility is LINK_ONLY, singleSpeaker is true, and all three id lists are present as
// empty arrays.
TEST_F(OperationsTest, AnUnpublishedVideoIsLinkOnlyWithTheTitleAlsoWhenEmpty)
{
    const QString blob = uploadedBlob();

    const api::Video video = support::runTask(m_client->createUnpublishedVideo(blob, QString()));

    EXPECT_EQ(video.url.path(), QStringLiteral("/v/video-1"));
    const QJsonObject variables = lastVariables(QStringLiteral("CreateVideo"));
    EXPECT_EQ(variables.value(QStringLiteral("blobId")).toString(), blob);
    // QJsonValue(QString()) is a string value, so a title sent as null or left out would fail this
    // comparison.
    EXPECT_EQ(variables.value(QStringLiteral("title")), QJsonValue(QString()));
    // QJsonObject::value returns Undefined for a missing key, and isNull is false for Undefined,
    // so the key must be sent with the value null.
    EXPECT_TRUE(variables.value(QStringLiteral("description")).isNull());
    EXPECT_EQ(variables.value(QStringLiteral("visibility")).toString(), QStringLiteral("LINK_ONLY"));
    EXPECT_EQ(variables.value(QStringLiteral("singleSpeaker")), QJsonValue(true));
    for (const char* list : {"userIds", "collectionIds", "shareRecipientIds"})
        EXPECT_EQ(variables.value(QLatin1StringView(list)), QJsonValue(QJsonArray())) << list;
}

TEST_F(OperationsTest, AVideoIntoASeriesNamesTheSeries)
{
    const QString blob = uploadedBlob();

    // The series id is passed through unchanged as the seriesId variable.
    support::runTask(m_client->uploadVideoToSeries(blob, QStringLiteral("series-2")));

    const QJsonObject variables = lastVariables(QStringLiteral("UploadVideoToSeries"));
    EXPECT_EQ(variables.value(QStringLiteral("blobId")).toString(), blob);
    EXPECT_EQ(variables.value(QStringLiteral("seriesId")).toString(), QStringLiteral("series-2"));
}

// The form's limited visibility goes out as PRIVATE. Tagged users fill userIds, and direct users
// and groups together fill shareRecipientIds.
TEST_F(OperationsTest, AVideoOfAnUploadFormCarriesItsAudience)
{
    const QString blob = uploadedBlob();
    api::VideoUploadForm form;
    form.title = QStringLiteral("Quarterly review");
    form.description = QStringLiteral("For the team");
    form.taggedUsers = {
        api::User {QStringLiteral("u2"), QStringLiteral("Grace"), std::nullopt, std::nullopt, std::nullopt}};
    form.setVisibility(api::UploadVisibility::limited);
    form.directUsers = {
        api::User {QStringLiteral("u3"), QStringLiteral("Alan"), std::nullopt, std::nullopt, std::nullopt}};
    form.directGroups = {api::Group {QStringLiteral("g1"), QStringLiteral("Team"), std::nullopt}};

    support::runTask(m_client->createVideo(blob, form));

    const QJsonObject variables = lastVariables(QStringLiteral("CreateVideo"));
    EXPECT_EQ(variables.value(QStringLiteral("visibility")).toString(), QStringLiteral("PRIVATE"));
    EXPECT_EQ(variables.value(QStringLiteral("description")).toString(), QStringLiteral("For the team"));
    EXPECT_EQ(variables.value(QStringLiteral("userIds")), QJsonValue(QJsonArray({QStringLiteral("u2")})));
    EXPECT_EQ(variables.value(QStringLiteral("shareRecipientIds")),
        QJsonValue(QJsonArray({QStringLiteral("u3"), QStringLiteral("g1")})));
}

TEST_F(OperationsTest, AVideoPayloadWithErrorsOrWithoutAVideoFails)
{
    const QString blob = uploadedBlob();
    // The service says why it refused; the video it may still describe is not returned.
    m_service.fail(Endpoint::graphql, {200, R"({"data":{"createVideoFromDirectUpload":{"__typename":
        "CreateVideoFromDirectUploadPayload","video":null,"errors":[{"__typename":"ValidationError","message":"No",
        "path":null}]}}})"});
    EXPECT_EQ(
        failureOf(m_client->createUnpublishedVideo(blob, QStringLiteral("Demo"))), APIError::mutationError());
    m_service.fail(Endpoint::graphql, {200, R"({"data":{"createVideoFromDirectUpload":{"__typename":
        "CreateVideoFromDirectUploadPayload","video":null,"errors":[]}}})"});
    // No errors but also no video gives invalidResponse.
    EXPECT_EQ(failureOf(m_client->createUnpublishedVideo(blob, QStringLiteral("Demo"))),
        APIError::invalidResponse());
    // An answer without the expected payload key gives invalidResponse for the series upload as
    // well.
    m_service.fail(Endpoint::graphql, {200, R"({"data":{"result":null}})"});
    EXPECT_EQ(failureOf(m_client->uploadVideoToSeries(blob, QStringLiteral("series-1"))),
        APIError::invalidResponse());
}

TEST_F(OperationsTest, TheSeriesComePageByPage)
{
    // Three names with a page size of 2 give a first page of 2 with more pages, and a second page
    // of 1.
    m_service.setSeriesNames(
        {QStringLiteral("Onboarding"), QStringLiteral("Demos"), QStringLiteral("Retros")}, 2);

    const api::PaginatedCollection<api::Series> first = support::runTask(m_client->fetchAllSeries());
    // The first request must send afterCursor as an explicit null; a missing key would read as
    // Undefined, not null.
    EXPECT_TRUE(lastVariables(QStringLiteral("AllSeries")).value(QStringLiteral("afterCursor")).isNull());
    ASSERT_EQ(first.count(), 2);
    EXPECT_EQ(first[0].name, QStringLiteral("Onboarding"));
    EXPECT_EQ(first.totalCount, 3);
    // ASSERT here because the second request dereferences the first page's endCursor.
    ASSERT_TRUE(first.hasMorePages());

    const api::PaginatedCollection<api::Series> second =
        support::runTask(m_client->fetchAllSeries(first.pagination.endCursor));
    EXPECT_EQ(lastVariables(QStringLiteral("AllSeries")).value(QStringLiteral("afterCursor")).toString(),
        *first.pagination.endCursor);
    ASSERT_EQ(second.count(), 1);
    EXPECT_EQ(second[0].name, QStringLiteral("Retros"));
    EXPECT_FALSE(second.hasMorePages());
}

TEST_F(OperationsTest, AMissingSeriesListFailsAndMissingNodesGiveAnEmptyPage)
{
    // A null series connection gives invalidResponse.
    m_service.fail(
        Endpoint::graphql, {200, R"({"data":{"channel":{"__typename":"Channel","result":null}}})"});
    EXPECT_EQ(failureOf(m_client->fetchAllSeries()), APIError::invalidResponse());

    m_service.fail(Endpoint::graphql, {200, R"({"data":{"channel":{"__typename":"Channel","result":{
        "__typename":"SeriesConnection","totalCount":7,"pageInfo":{"__typename":"PageInfo","hasNextPage":true,
        "hasPreviousPage":false,"startCursor":null,"endCursor":"c1"},"nodes":null}}}})"});
    // Null nodes give an empty page rather than a failure. totalCount 7 and end cursor c1 are
    // still read from the connection.
    const api::PaginatedCollection<api::Series> page = support::runTask(m_client->fetchAllSeries());
    EXPECT_TRUE(page.isEmpty());
    EXPECT_EQ(page.totalCount, 7);
    EXPECT_EQ(page.pagination.endCursor, QStringLiteral("c1"));
}

// Each known visibility has a label. A raw value that fromRawValue does not know, such as
// INTERNAL, is accepted and gets an empty label.
TEST(VideoVisibilityTest, EachVisibilityHasItsLabel)
{
    using api::graphql::VideoVisibility;
    EXPECT_EQ(api::displayName(VideoVisibility::draft), QStringLiteral("Draft"));
    EXPECT_EQ(api::displayName(VideoVisibility::onChannel), QStringLiteral("Published"));
    EXPECT_EQ(api::displayName(VideoVisibility::linkOnly), QStringLiteral("Unpublished"));
    EXPECT_EQ(api::displayName(VideoVisibility::private_), QStringLiteral("Private"));
    EXPECT_EQ(api::displayName(VideoVisibility::fromRawValue(QStringLiteral("INTERNAL"))), QString());
}
