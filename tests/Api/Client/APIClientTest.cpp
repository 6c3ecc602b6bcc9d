// One operation from the caller's call to its model or error: what goes out, what each kind of answer
// becomes, and what is logged.
#include "Api/Core/Cancellation.h"
#include "Api/GraphQL/Queries/ViewerQuery.h"
#include "tests/Api/Client/ClientFixture.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using api::APIError;
using api::APIErrorKind;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

class APIClientTest : public support::ClientTest {
protected:
    // The Viewer query's next answer, as the service's JSON.
    void answerViewerWith(const char* json) { m_service.fail(Endpoint::graphql, {200, json}); }
};

} // namespace

// One fetchViewer call must produce exactly one GraphQL request, a POST carrying the granted
// access token as a bearer, the schema header, the fixture's user agent and a JSON body that names
// the operation and holds its full request document.
TEST_F(APIClientTest, AnOperationIsOnePostWithTheBearerTheSchemaAndItsWholeDocument)
{
    // runTask drives the coroutine to its end. With no answer queued, the service gives its own
    // viewer data, which the two checks below read back.
    const api::ViewerChannel viewerChannel = support::runTask(m_client->fetchViewer());

    EXPECT_EQ(viewerChannel.viewer.name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(viewerChannel.channel.subdomain, QStringLiteral("acme"));
    // The recorded requests of the GraphQL endpoint pile up over the test. The size check proves
    // the client sent no second request, such as a retry.
    const QList<support::FakeTarnvikService::Request> requests = m_service.requests(Endpoint::graphql);
    ASSERT_EQ(requests.size(), 1);
    const support::FakeTarnvikService::Request& request = requests.first();
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    // The recorded headers are read by lower-case names, so these checks do not depend on how the
    // client spells them.
    EXPECT_EQ(request.headers.value(QStringLiteral("authorization")),
        QStringLiteral("Bearer ") + m_token.accessToken);
    EXPECT_EQ(request.headers.value(QStringLiteral("tarnvik-graphql-schema")), QStringLiteral("application"));
    EXPECT_EQ(request.headers.value(QStringLiteral("user-agent")), userAgent);
    EXPECT_EQ(request.headers.value(QStringLiteral("content-type")), QStringLiteral("application/json"));
    // If the body is not JSON, object() is empty and the checks below fail on empty strings rather
    // than crash.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(body.value(QStringLiteral("operationName")).toString(), QStringLiteral("Viewer"));
    // The query text must equal the generated document character for character, so any change to
    // ViewerQuery's document is caught here as well.
    EXPECT_EQ(body.value(QStringLiteral("query")).toString(), api::graphql::ViewerQuery().requestDocument());
}

TEST_F(APIClientTest, EachRequestIsLoggedBeforeAndAfterWithItsTime)
{
    // Capture begins here, after the fixture is built, so only the lines of the call below are
    // counted.
    support::ScopedLogCapture log;
    support::runTask(m_client->fetchViewer());

    const QStringList lines = log.texts();
    // On failure, every captured line is printed to show what was logged instead.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("[APIClient] Api.ViewerQuery fetching async..."));
    // The pattern takes either '.' or ',' as the decimal separator, so it holds under a locale
    // that writes a comma. It needs exactly three fractional digits, as in "executed in 0.042s" or
    // "executed in 1,250s".
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^\[APIClient\] Api\.ViewerQuery executed in \d+[.,]\d{3}s$)"))
            .match(lines[1])
            .hasMatch())
        << lines[1].toStdString();
}

TEST_F(APIClientTest, WhatTheAnswerHoldsDecidesTheOutcome)
{
    // A JSON fragment without its outer braces. The next line wraps it in "{" … "}" after
    // appending an errors member, giving an answer that has both data and errors.
    const QByteArray viewerData =
        R"("data":{"viewer":{"__typename":"User","id":"u1","analyticsId":"a","displayName":"Ada",
        "email":"ada@acme.example","avatarUrl":null,"canUploadVideos":null},"channel":{"__typename":"Channel",
        "databaseId":"17","description":null,"name":"Acme","subdomain":"acme","mobileCapabilities":null}})";
    // Data with errors is data.
    m_service.fail(Endpoint::graphql, {200, "{" + viewerData + R"(,"errors":[{"message":"Partial"}]})"});
    support::ScopedLogCapture log;
    EXPECT_EQ(support::runTask(m_client->fetchViewer()).viewer.name, QStringLiteral("Ada"));
    // Every line of the partial answer is at debug level. Errors that come with data are not
    // logged as an error.
    for (const util::LogEntry& entry : log.sink().entries())
        EXPECT_EQ(entry.level, util::LogLevel::debug) << entry.text().toStdString();

    // Each row holds a queued answer, the APIError it must become and the expected text of the
    // last log line after the "[APIClient] *** Error: " prefix. Null means only the level is
    // checked. A 400 with JSON errors still becomes a graphQL error: the messages are joined by
    // newlines in the error but listed comma-separated in the log. A non-JSON 299 becomes an
    // "other" parse error, while a non-JSON 300 or 503 becomes an httpError that carries the body.
    const struct {
        const char* name;
        Fault answer;
        APIError error;
        const char* logLine;
    } cases[] = {
        {"oneError", {200, R"({"errors":[{"message":"Not allowed"}]})"},
            APIError::graphQL(QStringLiteral("Not allowed")),
            "Api.ViewerQuery failed with errors: [Not allowed]"},
        {"twoErrors", {400, R"({"data":null,"errors":[{"message":"First"},{"message":"Second"}]})"},
            APIError::graphQL(QStringLiteral("Multiple errors occurred:\nFirst\nSecond")),
            "Api.ViewerQuery failed with errors: [First, Second]"},
        {"neither", {200, R"({})"}, APIError::invalidResponse(),
            "Api.ViewerQuery failed with no error or result!"},
        {"notJson2xx", {299, "<html>ok</html>", "text/html"},
            APIError::other(
                QStringLiteral("The data couldn't be read because it isn't in the correct format.")),
            nullptr},
        {"notJson3xx", {300, "<html>moved</html>", "text/html"},
            APIError::httpError({300, {}, "<html>moved</html>"}), nullptr},
        {"notJson5xx", {503, "<html>down</html>", "text/html"},
            APIError::httpError({503, {}, "<html>down</html>"}), nullptr},
    };
    for (const auto& [name, answer, error, logLine] : cases) {
        // Adds the row's name to every failure reported inside this iteration.
        SCOPED_TRACE(name);
        m_service.fail(Endpoint::graphql, answer);
        // A fresh capture for each row, so constLast below is this row's last line and not an
        // earlier one.
        support::ScopedLogCapture failureLog;
        const std::optional<APIError> failure = failureOf(m_client->fetchViewer());
        // ASSERT returns from the whole test, so a row that succeeds stops the remaining rows
        // instead of reading an empty optional.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), error.kind());
        EXPECT_EQ(failure->message(), error.message());
        // Only the httpError rows build an expected error with a response, so bodies are compared
        // just for that kind.
        if (failure->kind() == APIErrorKind::httpError) {
            EXPECT_EQ(failure->httpResponse()->body, error.httpResponse()->body);
        }
        EXPECT_EQ(failureLog.sink().entries().constLast().level, util::LogLevel::error);
        if (logLine) {
            EXPECT_EQ(failureLog.texts().constLast(),
                QStringLiteral("[APIClient] *** Error: ") + QLatin1StringView(logLine));
        }
    }
}

// Well-formed JSON that the models reject must surface as invalidResponse, not as a partial model
// or another error kind.
TEST_F(APIClientTest, AResponseTheModelsCannotReadIsAnInvalidResponse)
{
    // A viewer of a type the program does not know keeps only the fields every actor shares.
    answerViewerWith(R"({"data":{"viewer":{"__typename":"Robot","id":"r1","displayName":"R2"},"channel":{
        "__typename":"Channel","databaseId":"17","description":null,"name":"Acme","subdomain":"acme",
        "mobileCapabilities":[]}}})");
    // The channel here is complete, so this failure comes only from the viewer whose type is
    // unknown.
    EXPECT_EQ(failureOf(m_client->fetchViewer()), APIError::invalidResponse());
    // A field the schema never leaves empty, empty.
    answerViewerWith(
        R"({"data":{"viewer":{"__typename":"User","id":"u1","analyticsId":"a","displayName":"Ada",
        "email":"ada@acme.example","avatarUrl":null,"canUploadVideos":true},"channel":{"__typename":"Channel",
        "databaseId":"17","description":null,"name":"Acme","subdomain":null,"mobileCapabilities":[]}}})");
    // Everything here is valid except the channel's null subdomain, so this failure isolates that
    // one field.
    EXPECT_EQ(failureOf(m_client->fetchViewer()), APIError::invalidResponse());
}

// A query is tried at most three times in all. Three queued drops use up every attempt, while one
// drop is followed by an answered retry.
TEST_F(APIClientTest, TransportFailuresOfAQueryAreSentAgainUpToThreeTimes)
{
    // The third argument makes the next three requests drop their connection.
    m_service.fail(Endpoint::graphql, Fault {.dropConnection = true}, 3);
    EXPECT_EQ(failureOf(m_client->fetchViewer()), APIError::networkError());
    EXPECT_EQ(m_service.requests(Endpoint::graphql).size(), 3);

    m_service.fail(Endpoint::graphql, Fault {.dropConnection = true});
    EXPECT_NO_THROW(support::runTask(m_client->fetchViewer()));
    // The request list keeps growing across the test: 3 from the first call, then 1 dropped and 1
    // answered, giving 5.
    EXPECT_EQ(m_service.requests(Endpoint::graphql).size(), 5);
}

// Unlike the query above, a createBlob mutation whose connection drops fails at once with
// networkError after a single request.
TEST_F(APIClientTest, AMutationTheServerReceivedIsNeverSentAgain)
{
    m_service.fail(Endpoint::graphql, Fault {.dropConnection = true});

    // The arguments are a file name, a content type, a byte size of 3 and a base64 checksum.
    EXPECT_EQ(failureOf(m_client->createBlob(QStringLiteral("Demo.mp4"), QStringLiteral("video/mp4"), 3,
                  QStringLiteral("rL0Y20zC+Fzt72VPzMSk2A=="))),
        APIError::networkError());
    EXPECT_EQ(m_service.requests(Endpoint::graphql).size(), 1);
}

TEST_F(APIClientTest, ACancelledCallerGetsNoResultThoughTheRequestRanToItsEnd)
{
    // The answer is held for 200 ms so that the cancel at 20 ms lands while the request is still
    // pending.
    m_service.fail(Endpoint::graphql, Fault {.delay = std::chrono::milliseconds(200)});
    const api::Cancellation cancellation;
    // The lambda holds a copy of the cancellation. The test relies on cancelling that copy also
    // cancelling the object passed to fetchViewer.
    util::dispatchToMainAfter(std::chrono::milliseconds(20), [cancellation] { cancellation.cancel(); });

    EXPECT_THROW(support::runTask(m_client->fetchViewer(cancellation)), api::CancellationError);
    // The request was still sent and recorded, and cancelling it kept only the result from the
    // caller.
    EXPECT_EQ(m_service.requests(Endpoint::graphql).size(), 1);
}

TEST_F(APIClientTest, ARequestUnderWayOutlivesItsClient)
{
    m_service.fail(Endpoint::graphql, Fault {.delay = std::chrono::milliseconds(100)});
    // A QCoro task starts when it is called, so the request is already in flight. The 100 ms delay
    // keeps it pending while the client is destroyed.
    QCoro::Task<api::ViewerChannel> running = m_client->fetchViewer();
    m_client.reset();

    // The task finishes and decodes its answer with no client left.
    EXPECT_EQ(support::runTask(std::move(running)).channel.name, QStringLiteral("Acme"));
}

// Default answers and an answer with a null result both count as success. Only a payload whose
// errors list is filled makes unregisterDevice fail, with mutationError.
TEST_F(APIClientTest, DeviceRegistrationFailsOnlyOnPayloadErrors)
{
    EXPECT_NO_THROW(support::runTask(m_client->registerDevice(
        QStringLiteral("Desk"), api::graphql::DevicePlatform::android, QStringLiteral("push-1"))));
    EXPECT_NO_THROW(support::runTask(m_client->unregisterDevice(QStringLiteral("push-1"))));
    m_service.fail(Endpoint::graphql, {200, R"({"data":{"result":null}})"});
    EXPECT_NO_THROW(support::runTask(m_client->unregisterDevice(QStringLiteral("push-1"))));
    m_service.fail(
        Endpoint::graphql, {200, R"({"data":{"result":{"__typename":"UnregisterDevicePayload","errors":[
        {"__typename":"NotFoundError","message":"No such device","path":["token"]}]}}})"});
    EXPECT_EQ(failureOf(m_client->unregisterDevice(QStringLiteral("push-1"))), APIError::mutationError());
}
