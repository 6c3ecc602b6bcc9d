// The direct-upload target from the blob-creation answer: its order of checks, and the answers that must
// never reach the PUT.
#include "Api/Models/DirectUpload.h"

#include "Api/Core/APIError.h"
#include "Util/DecodingError.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Runs each row's variant of the recorded blob-creation answer through DirectUpload::fromData and
// expects one of three outcomes: a converted upload whose id, address and headers match, an
// APIError equal to invalidResponse with its fixed description, or a util::DecodingError. A row
// edits the recorded answer field by field, and the edited answer then passes checkedData with a
// create-blob mutation before the conversion sees it. The rows fix which answers convert and which
// are refused. They also fix that unreadable header text is reported as a parse error even when
// the upload id or address is missing too.
enum class Outcome { converts, invalidResponse, parseError };

// The name doubles as the generated test suffix, so it must be unique and made only of letters,
// digits and underscores, as googletest requires.
struct UploadRow {
    const char* name;
    // Fields of the recorded answer to replace (undefined: leave out), by key.
    QList<std::pair<QString, QJsonValue>> changes;
    Outcome outcome;
    QMap<QString, QString> headers = {}; // when it converts
};

// googletest finds this overload by argument lookup, so a failing case is printed by its row name
// instead of as raw bytes.
void PrintTo(const UploadRow& row, std::ostream* out)
{
    *out << row.name;
}

// Starts from the recorded answer and applies the changes in list order under
// initiateDirectVideoUpload. It then reads the edited data as the mutation's answer through
// checkedData. The result is dereferenced, so no row may null initiateDirectVideoUpload itself.
graphql::CreateBlobMutation::Data::InitiateDirectVideoUpload answer(
    const QList<std::pair<QString, QJsonValue>>& changes)
{
    QJsonObject data = responseData(QStringLiteral("CreateBlob.json")).toObject();
    for (const auto& [key, value] : changes)
        data = edited(data, QStringLiteral("initiateDirectVideoUpload.") + key, value);
    // The checksum argument is the same text as the Content-MD5 value in recordedHeaders.
    const graphql::CreateBlobMutation mutation(QStringLiteral("clip.mp4"), 1024, QStringLiteral("video/mp4"),
        QStringLiteral("1B2M2Y8AsgTpgAmY7PhCfg=="));
    return *checkedData(mutation, data).initiateDirectVideoUpload();
}

// uploadHeaders arrives as a string whose text is itself JSON, so this wraps raw text. "null"
// given here is a four-letter string that fails to parse, while noHeaders nulls the field and is
// refused as an invalid response.
std::pair<QString, QJsonValue> headersText(const char* text)
{
    return {QStringLiteral("uploadHeaders"), QString::fromUtf8(text)};
}

std::pair<QString, QJsonValue> uploadUrl(const char* text)
{
    return {QStringLiteral("uploadUrl"), QString::fromUtf8(text)};
}

const std::pair<QString, QJsonValue> noUploadId {QStringLiteral("uploadId"), QJsonValue::Null};
const std::pair<QString, QJsonValue> noHeaders {QStringLiteral("uploadHeaders"), QJsonValue::Null};
const std::pair<QString, QJsonValue> noUrl {QStringLiteral("uploadUrl"), QJsonValue::Null};

// What the recorded uploadHeaders text converts to; rows that leave the headers and address alone
// expect it.
const QMap<QString, QString> recordedHeaders {
    {QStringLiteral("Content-Type"), QStringLiteral("video/mp4")},
    {QStringLiteral("Content-MD5"), QStringLiteral("1B2M2Y8AsgTpgAmY7PhCfg==")},
};

class DirectUploadTest : public ::testing::TestWithParam<UploadRow> { };

} // namespace

TEST_P(DirectUploadTest, ConvertsOrFailsAsTheAnswerDeserves)
{
    const UploadRow& row = GetParam();
    const auto data = answer(row.changes);
    switch (row.outcome) {
    case Outcome::converts: {
        const DirectUpload upload = DirectUpload::fromData(data);
        // The blob id is the answer's uploadId unchanged, and the address must come back from QUrl
        // in fully encoded form exactly as sent.
        EXPECT_EQ(upload.blobId, data.uploadId());
        EXPECT_EQ(upload.url.toString(QUrl::FullyEncoded), data.uploadUrl());
        EXPECT_EQ(upload.headers, row.headers);
        break;
    }
    case Outcome::invalidResponse:
        // An exception of any other type escapes the try and errors the test; no exception at all
        // is a failure.
        try {
            (void)DirectUpload::fromData(data);
            ADD_FAILURE() << "the answer must be refused";
        } catch (const APIError& error) {
            EXPECT_EQ(error, APIError::invalidResponse());
            EXPECT_EQ(error.errorDescription(), QStringLiteral("Couldn't parse response from server."));
        }
        break;
    case Outcome::parseError:
        EXPECT_THROW((void)DirectUpload::fromData(data), util::DecodingError);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DirectUploadTest,
    ::testing::Values(UploadRow {"Recorded", {}, Outcome::converts, recordedHeaders},
        UploadRow {"EmptyHeaderObject", {headersText("{}")}, Outcome::converts, {}},
        UploadRow {"HeaderNamesKeepTheirCase",
            {headersText(R"({"X-Amz-Acl": "private", "x-amz-acl": "public"})")}, Outcome::converts,
            {{QStringLiteral("X-Amz-Acl"), QStringLiteral("private")},
                {QStringLiteral("x-amz-acl"), QStringLiteral("public")}}},
        UploadRow {"LoopbackOverHttp", {uploadUrl("http://127.0.0.1:8123/blobs/42")}, Outcome::converts,
            recordedHeaders},
        UploadRow {"NumericHeaderValue",
            {headersText(R"({"Content-Type": "video/mp4", "Content-Length": 1024})")},
            Outcome::invalidResponse},
        UploadRow {"HeaderArray", {headersText("[]")}, Outcome::invalidResponse},
        UploadRow {"NestedHeaderObject", {headersText(R"({"A": {"B": "c"}})")}, Outcome::invalidResponse},
        UploadRow {"NullHeaderValue", {headersText(R"({"A": null})")}, Outcome::invalidResponse},
        UploadRow {"EmptyHeaderText", {headersText("")}, Outcome::parseError},
        UploadRow {"BareStringHeaders", {headersText("\"x\"")}, Outcome::parseError},
        UploadRow {"NullHeaderText", {headersText("null")}, Outcome::parseError},
        UploadRow {"MalformedHeaders", {headersText("{\"A\": ")}, Outcome::parseError},
        UploadRow {"ParseErrorWinsOverMissingUploadId", {headersText(""), noUploadId}, Outcome::parseError},
        UploadRow {"ParseErrorWinsOverMissingUrl", {headersText("null"), noUrl}, Outcome::parseError},
        UploadRow {"NoUploadId", {noUploadId}, Outcome::invalidResponse},
        UploadRow {"NoHeaders", {noHeaders}, Outcome::invalidResponse},
        UploadRow {"NoUrl", {noUrl}, Outcome::invalidResponse},
        UploadRow {"EmptyUrl", {uploadUrl("")}, Outcome::invalidResponse},
        UploadRow {"UrlThatDoesNotParse", {uploadUrl("https://uploads.tarnvik.example/a b")},
            Outcome::invalidResponse},
        UploadRow {"LocalFile", {uploadUrl("file:///home/ann/.bashrc")}, Outcome::invalidResponse},
        UploadRow {"PlainHttpElsewhere", {uploadUrl("http://uploads.tarnvik.example/blobs/42")},
            Outcome::invalidResponse},
        UploadRow {"HostThatOnlyStartsLikeLoopback", {uploadUrl("http://127.0.0.1.evil.example/blobs/42")},
            Outcome::invalidResponse},
        UploadRow {
            "OtherScheme", {uploadUrl("ftp://uploads.tarnvik.example/blobs/42")}, Outcome::invalidResponse},
        UploadRow {"LineFeedInValue", {headersText(R"({"Content-Type": "video/mp4\nX-Injected: 1"})")},
            Outcome::invalidResponse},
        UploadRow {"CarriageReturnInName", {headersText(R"({"X-A\r": "1"})")}, Outcome::invalidResponse},
        UploadRow {
            "NulInValue", {headersText(R"({"Content-Type": "video/mp4\u0000"})")}, Outcome::invalidResponse}),
    [](const ::testing::TestParamInfo<UploadRow>& info) { return std::string(info.param.name); });
