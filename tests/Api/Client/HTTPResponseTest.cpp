// The values every part of the service client shares: HTTP answers and the client's error.
#include "Api/Core/HTTPResponse.h"

#include "Api/Client/Benchmark.h"
#include "Api/Core/APIError.h"
#include "Api/Core/Cancellation.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik::api;

namespace {

// Builds a response by brace-initialising status, headers and body in that order. The body
// defaults to empty, so rows that only need a status or headers stay short.
HTTPResponse response(qint64 status, QMap<QString, QString> headers, QByteArray body = {})
{
    return {status, std::move(headers), std::move(body)};
}

} // namespace

// Each hyphen-separated word gets an upper-case first letter and lower-case rest, whatever casing
// arrives. So "X-AMZ-REQUEST-ID" becomes "X-Amz-Request-Id", and the single word "etag" becomes
// "Etag" with no special spelling.
TEST(HTTPResponseTest, HeaderNamesAreCanonical)
{
    const struct {
        const char* received;
        const char* canonical;
    } cases[] = {{"WWW-Authenticate", "Www-Authenticate"}, {"www-authenticate", "Www-Authenticate"},
        {"content-type", "Content-Type"}, {"X-AMZ-REQUEST-ID", "X-Amz-Request-Id"}, {"etag", "Etag"}};
    for (const auto& [received, canonical] : cases)
        EXPECT_EQ(
            HTTPResponse::canonicalHeaderName(QString::fromLatin1(received)), QString::fromLatin1(canonical));
}

TEST(HTTPResponseTest, OnlyA401ThatNamesAnInvalidTokenIsAnExpiredToken)
{
    // The realm comes before error, so the check has to find error="invalid_token" among the
    // challenge's other parameters, not only as the first one.
    const QString challenge = QStringLiteral(R"(Bearer realm="Tarnvik", error="invalid_token")");
    // The header map is searched by its exact key, so the same challenge under "WWW-Authenticate"
    // does not count and whoever builds a response must store canonical names. A 403 carrying the
    // challenge is not expired either: both the 401 status and the invalid_token error are needed.
    const struct {
        const char* name;
        HTTPResponse response;
        bool expired;
    } cases[] = {
        {"challengeWithRealm", response(401, {{QStringLiteral("Www-Authenticate"), challenge}}), true},
        {"otherCapitalisation", response(401, {{QStringLiteral("WWW-Authenticate"), challenge}}), false},
        {"noHeaders", response(401, {}), false},
        {"otherError",
            response(401,
                {{QStringLiteral("Www-Authenticate"),
                    QStringLiteral(R"(Bearer error="insufficient_scope")")}}),
            false},
        {"notA401", response(403, {{QStringLiteral("Www-Authenticate"), challenge}}), false},
    };
    // The loop gives rows no test names of their own, so the row's name is streamed into any
    // failure message.
    for (const auto& [name, answer, expired] : cases)
        EXPECT_EQ(answer.isTokenExpired(), expired) << name;
}

TEST(HTTPResponseTest, TheErrorMessageIsTheMessageOfAJsonObjectUnderAJsonContentType)
{
    const QByteArray object = R"({"message":"Quota exceeded"})";
    // The media type is compared without its parameters, so "; charset=utf-8" still counts. A JSON
    // array, a non-string message, "text/plain" and a missing Content-Type all give nullopt, even
    // though the same body parses as an object in the first row.
    const struct {
        const char* name;
        HTTPResponse response;
        std::optional<QString> message;
    } cases[] = {
        {"json",
            response(429, {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, object),
            QStringLiteral("Quota exceeded")},
        {"jsonWithCharset",
            response(429,
                {{QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=utf-8")}},
                object),
            QStringLiteral("Quota exceeded")},
        {"plainText", response(429, {{QStringLiteral("Content-Type"), QStringLiteral("text/plain")}}, object),
            std::nullopt},
        {"array",
            response(429, {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, "[1]"),
            std::nullopt},
        {"numberMessage",
            response(429, {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}},
                R"({"message":4})"),
            std::nullopt},
        {"noHeaders", response(429, {}, object), std::nullopt},
    };
    for (const auto& [name, answer, message] : cases)
        EXPECT_EQ(answer.errorMessage(), message) << name;
}

// The status classes have their edges checked here: 200 and 299 are successful, 300 is not, 404 is
// a client error and 503 a server error.
TEST(HTTPResponseTest, StatusClassesAndBodyText)
{
    EXPECT_TRUE(response(200, {}).isSuccessful());
    EXPECT_TRUE(response(299, {}).isSuccessful());
    EXPECT_FALSE(response(300, {}).isSuccessful());
    EXPECT_TRUE(response(404, {}).isClientError());
    EXPECT_TRUE(response(503, {}).isServerError());
    // The body is decoded as UTF-8, so the two bytes C3 A9 become the single character U+00E9.
    EXPECT_EQ(response(200, {}, "caf\xc3\xa9").bodyAsString(), QStringLiteral("caf\u00e9"));
    // Bytes that are not valid UTF-8 give nullopt rather than text with replacement characters.
    EXPECT_EQ(response(200, {}, "\xff\xfe").bodyAsString(), std::nullopt);
}

TEST(HTTPResponseTest, TheLogDescriptionRedactsCredentialsAndLeavesTheBodyOut)
{
    // Headers come out in the QMap's key order, so Content-Type precedes Set-Cookie. The cookie's
    // value is replaced by "<redacted>" while Content-Type's value is shown, and "secret body"
    // never appears.
    const HTTPResponse answer = response(500,
        {{QStringLiteral("Content-Type"), QStringLiteral("text/plain")},
            {QStringLiteral("Set-Cookie"), QStringLiteral("s=1")}},
        "secret body");
    EXPECT_EQ(answer.description(),
        QStringLiteral(
            "<HTTPResponse statusCode: 500, headers: [Content-Type: text/plain, Set-Cookie: <redacted>]>"));
}

TEST(APIErrorMappingTest, AnHttpErrorNamesItsStatusAndKeepsTheAnswer)
{
    const HTTPResponse answer = response(503, {{QStringLiteral("Retry-After"), QStringLiteral("5")}}, "busy");
    // httpError keeps the whole response, headers and body included, not just the status.
    const APIError error = APIError::httpError(answer);
    EXPECT_EQ(error.errorDescription(), QStringLiteral("The server returned an error (503)."));
    EXPECT_EQ(error.httpResponse(), answer);
    EXPECT_EQ(error, APIError::httpError(answer));
    // Equality compares the kept answer as well, so the same status and body without the
    // Retry-After header make a different error.
    EXPECT_FALSE(error == APIError::httpError(response(503, {}, "busy")));
    // fromError hands an APIError back unchanged rather than wrapping it.
    EXPECT_EQ(APIError::fromError(error), error);
}

TEST(APIErrorMappingTest, AnyErrorBecomesAnAPIError)
{
    EXPECT_EQ(APIError::fromError(APIError::networkError()), APIError::networkError());
    // A CancellationError maps to cancelled, not to other, so callers can tell a cancellation from
    // a failure.
    EXPECT_EQ(APIError::fromError(CancellationError()), APIError::cancelled());
    // A std::runtime_error becomes other, carrying its what() text as the message.
    EXPECT_EQ(
        APIError::fromError(std::runtime_error("disk full")), APIError::other(QStringLiteral("disk full")));
}

TEST(APIErrorMappingTest, GraphQLErrorsBecomeOneMessage)
{
    // A single GraphQL message is kept verbatim, with no header line.
    EXPECT_EQ(APIError::fromGraphQLErrors({QStringLiteral("Not allowed")}),
        APIError::graphQL(QStringLiteral("Not allowed")));
    // An empty list still yields the header, newline included, with nothing after it.
    EXPECT_EQ(
        APIError::fromGraphQLErrors({}), APIError::graphQL(QStringLiteral("Multiple errors occurred:\n")));
    // With two or more messages, each follows the header on its own line, with no trailing
    // newline.
    EXPECT_EQ(APIError::fromGraphQLErrors({QStringLiteral("First"), QStringLiteral("Second")}),
        APIError::graphQL(QStringLiteral("Multiple errors occurred:\nFirst\nSecond")));
}

TEST(APIErrorMappingTest, EveryCaseSaysWhatHappenedInWords)
{
    const struct {
        APIError error;
        const char* text;
    } cases[] = {
        {APIError::emptyBody(), "No data provided in response."},
        {APIError::networkError(), "A network error ocurred."},
        {APIError::invalidResponse(), "Couldn't parse response from server."},
        {APIError::mutationError(), "The operation could not be completed."},
        {APIError::notFound(),
            "That item could not be found. It's possible it doesn't exist or you don't have access."},
        {APIError::unauthorized(), "This session is no longer valid, you need to sign in again."},
        {APIError::cancelled(), "The request was cancelled."},
    };
    // The expected texts are plain ASCII, so reading them as Latin-1 gives the same QString.
    for (const auto& [error, text] : cases)
        EXPECT_EQ(error.errorDescription(), QString::fromLatin1(text));
}

TEST(BenchmarkTest, ElapsedTimesFollowTheLocale)
{
    // secondsText prints three decimals with the locale's separators, so 1.5 becomes "1.500s" in
    // English and "1,500s" in German.
    EXPECT_EQ(Benchmark::secondsText(1.5, QLocale(QLocale::English)), QStringLiteral("1.500s"));
    EXPECT_EQ(Benchmark::secondsText(1.5, QLocale(QLocale::German)), QStringLiteral("1,500s"));
    EXPECT_EQ(Benchmark::secondsText(0.2, QLocale(QLocale::English)), QStringLiteral("0.200s"));
    // The English locale also groups thousands: 1234.5 becomes "1,234.500s".
    EXPECT_EQ(Benchmark::secondsText(1234.5, QLocale(QLocale::English)), QStringLiteral("1,234.500s"));
    // The input is in seconds and is scaled by 1000 with two decimals, so 0.215 becomes
    // "215.00ms".
    EXPECT_EQ(Benchmark::millisecondsText(0.215, QLocale(QLocale::English)), QStringLiteral("215.00ms"));
    // The start is set 2 of now()'s units in the past, so elapsed() is at least 2.0. GE rather
    // than EQ allows for time passing between the two calls.
    EXPECT_GE(Benchmark(Benchmark::now() - 2).elapsed(), 2.0);
}
