// The OAuth client against the loopback service, which checks client, redirect URI and PKCE as the
// real service does.
#include "Api/OAuth/OAuthClient.h"

#include "Api/Core/APIError.h"
#include "Api/OAuth/OAuthClientError.h"
#include "Util/DecodingError.h"
#include "Util/UrlExtensions.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/LoopbackTarnvikService.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using api::APIError;
using api::OAuthClient;
using api::OAuthToken;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

// Each test gets a fresh loopback service and a client built from that service's config, so
// recorded requests and issued tokens never carry over between tests.
class OAuthClientTest : public ::testing::Test {
protected:
    // The page as the browser gets it (with a state), followed to its redirect.
    QUrl signInRedirect(const OAuthClient& client)
    {
        // authorizationURL carries no state parameter. One is added here as a browser's request
        // would have it, so the test can check that the redirect echoes it back.
        QUrl page = client.authorizationURL();
        QUrlQuery query(page);
        query.addQueryItem(QStringLiteral("state"), QStringLiteral("state-1"));
        page.setQuery(query);
        // runTask drives the coroutine to completion. The service's sign-in page answers with a
        // redirect to the program's scheme, and that redirect's URL is returned.
        return support::runTask(support::LoopbackTarnvikService::visitSignInPage(page));
    }

    // The name=value pairs of a form body, still encoded.
    static QMap<QByteArray, QByteArray> formFields(const QByteArray& body)
    {
        // Values stay percent-encoded so that tests can assert the exact bytes sent. A repeated
        // name keeps only its last value, because QMap::insert replaces.
        QMap<QByteArray, QByteArray> fields;
        for (const QByteArray& pair : body.split('&')) {
            const qsizetype equals = pair.indexOf('=');
            fields.insert(pair.left(equals), pair.mid(equals + 1));
        }
        return fields;
    }

    // Returns the caught error when the task throws Error and nullopt when it completes. An
    // exception of any other type escapes and fails the test.
    template <typename Error>
    static std::optional<Error> failureOf(QCoro::Task<OAuthToken> task)
    {
        try {
            support::runTask(std::move(task));
        } catch (const Error& error) {
            return error;
        }
        return std::nullopt;
    }

    support::LoopbackTarnvikService m_service;
    // Members are built in declaration order, so the service already exists when its config is
    // read for the client.
    OAuthClient m_client {m_service.oauthConfig()};
};

} // namespace

TEST(OAuthClientPageTest, TheSignInPageIsTheChannelsPageWithItsSixQueryItemsInOrder)
{
    const OAuthClient client(api::OAuthConfig {QUrl(QStringLiteral("https://tarnvik.com")),
        QStringLiteral("client-1"), QStringLiteral("secret"),
        {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("admin:read"),
            QStringLiteral("admin:write")},
        QStringLiteral("tarnvik")});

    // FullyEncoded output shows spaces in the scope as %20 while colons stay literal. The
    // challenge is the one from this client's own verifier, followed by the fixed method S256.
    EXPECT_EQ(client.authorizationURL().toString(QUrl::FullyEncoded),
        QStringLiteral("https://tarnvik.com/oauth/channels?client_id=client-1&redirect_uri=tarnvik://auth"
                       "&response_type=code&scope=read%20write%20admin:read%20admin:write&code_challenge=")
            + client.verifier().codeChallenge + QStringLiteral("&code_challenge_method=S256"));
}

TEST(OAuthClientPageTest, EveryClientHasAVerifierOfItsOwnThatNeverChanges)
{
    const api::OAuthConfig config {
        QUrl(QStringLiteral("https://tarnvik.com")), {}, {}, {}, QStringLiteral("tarnvik")};
    const OAuthClient first(config);
    const OAuthClient second(config);
    EXPECT_NE(first.verifier().codeVerifier, second.verifier().codeVerifier);
    EXPECT_NE(first.verifier().codeChallenge, second.verifier().codeChallenge);
    // Two clients from one config differ, but one client gives the same URL twice, so its verifier
    // is fixed when it is constructed.
    EXPECT_EQ(first.authorizationURL(), first.authorizationURL());
}

TEST_F(OAuthClientTest, TheCodeOfTheRedirectIsExchangedWithTheVerifierOfTheSameClient)
{
    const QUrl redirect = signInRedirect(m_client);
    ASSERT_EQ(redirect.scheme(), QStringLiteral("tarnvik"));
    // The state value "state-1" added in signInRedirect comes back unchanged in the redirect.
    EXPECT_EQ(util::queryItem(redirect, u"state"), QStringLiteral("state-1"));

    const OAuthToken token = support::runTask(m_client.authenticate(redirect));

    // Exactly one access token was issued, and it is the one that authenticate returned.
    EXPECT_EQ(m_service.issuedAccessTokens(), QStringList {token.accessToken});
    // constLast is the most recent request at the token endpoint, which is the exchange that
    // authenticate just made.
    const support::FakeTarnvikService::Request exchange = m_service.requests(Endpoint::token).constLast();
    EXPECT_EQ(exchange.headers.value(QStringLiteral("content-type")),
        QStringLiteral("application/x-www-form-urlencoded"));
    const auto fields = formFields(exchange.body);
    // QMap::keys returns the names sorted, so this checks which six fields are present and not the
    // order they were sent in.
    EXPECT_EQ(fields.keys(),
        QByteArrayList(
            {"client_id", "client_secret", "code", "code_verifier", "grant_type", "redirect_uri"}));
    // The form encoding escapes underscores, colons and slashes, and each hyphen of the verifier
    // appears as %2D.
    EXPECT_EQ(fields.value("grant_type"), "authorization%5Fcode");
    EXPECT_EQ(fields.value("redirect_uri"), "tarnvik%3A%2F%2Fauth");
    EXPECT_EQ(fields.value("code_verifier"),
        QByteArray(m_client.verifier().codeVerifier.toLatin1()).replace("-", "%2D"));
}

TEST_F(OAuthClientTest, AnExchangeWithAnotherClientsVerifierIsRefused)
{
    const QUrl redirect = signInRedirect(m_client);
    // Same config but a new verifier. The service checks the verifier against the challenge in the
    // sign-in page, so the exchange is answered with 400 and no token is issued.
    const OAuthClient other(m_service.oauthConfig());

    const std::optional<APIError> error = failureOf<APIError>(other.authenticate(redirect));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), api::APIErrorKind::httpError);
    EXPECT_EQ(error->httpResponse()->statusCode, 400);
    EXPECT_TRUE(m_service.issuedAccessTokens().isEmpty());
}

TEST_F(OAuthClientTest, ARedirectWithoutACodeFailsWithoutARequest)
{
    // A redirect with an error in place of a code is refused by the client itself, as
    // invalidRedirectUrl, before any request is sent.
    const std::optional<api::OAuthClientError> error = failureOf<api::OAuthClientError>(
        m_client.authenticate(QUrl(QStringLiteral("tarnvik://auth?error=access_denied&state=state-1"))));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), api::OAuthClientErrorKind::invalidRedirectUrl);
    EXPECT_TRUE(m_service.requests(Endpoint::token).isEmpty());
}

TEST_F(OAuthClientTest, TheFirstOfSeveralCodesIsExchanged)
{
    QUrl redirect = signInRedirect(m_client);
    // The service's real code comes first and the made-up "second" comes after it. The exchange
    // succeeds only because the first value is used.
    redirect.setQuery(redirect.query() + QStringLiteral("&code=second"));

    EXPECT_NO_THROW(support::runTask(m_client.authenticate(redirect)));
}

TEST_F(OAuthClientTest, NeitherTheCodeNorTheTokenReachesTheLog)
{
    const QUrl redirect = signInRedirect(m_client);
    // Capture starts after sign-in, so only the lines that authenticate logs are checked.
    support::ScopedLogCapture log;

    const OAuthToken token = support::runTask(m_client.authenticate(redirect));

    const QString code = *util::queryItem(redirect, u"code");
    const QStringList lines = log.texts();
    // The logged redirect keeps its keys but replaces the code and state values with <redacted>,
    // which shows percent-encoded as %3C and %3E inside the URL.
    EXPECT_TRUE(lines.contains(QStringLiteral("[OAuthClient] Received redirect_uri response url: "
                                              "tarnvik://auth?code=%3Credacted%3E&state=%3Credacted%3E")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("[OAuthClient] Found code in redirect_uri: <redacted>")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("[OAuthClient] Successfully authenticated and got token: ") + token.description()));
    // None of the secrets may appear anywhere in the joined log, whether as a whole line or as
    // part of one.
    for (const QString& secret : {code, token.accessToken, token.refreshToken, m_service.clientSecret})
        EXPECT_FALSE(lines.join(u'\n').contains(secret)) << secret.toStdString();
}

TEST_F(OAuthClientTest, TheTokenEndpointsAnswerDecidesTheOutcome)
{
    const QByteArray tokenBody =
        R"({"access_token":"a","refresh_token":"r","token_type":"Bearer","scope":"read",
        "expires_in":7200,"created_at":1000})";
    // A 201 is a success.
    m_service.fail(Endpoint::token, {201, tokenBody});
    EXPECT_EQ(
        support::runTask(m_client.refreshToken(m_service.grantToken())).accessToken, QStringLiteral("a"));
    // A redirect is not followed: it is an answer like any other.
    m_service.fail(Endpoint::token, {302, "", "text/html"});
    EXPECT_EQ(
        failureOf<APIError>(m_client.refreshToken(m_service.grantToken()))->httpResponse()->statusCode, 302);
    // A reply that is no complete token fails to read; no token is made with defaults.
    m_service.fail(Endpoint::token, {200, R"({"access_token":"a","refresh_token":"r","token_type":"Bearer",
        "scope":"read","expires_in":7200})"});
    EXPECT_TRUE(failureOf<util::DecodingError>(m_client.refreshToken(m_service.grantToken())));
}

TEST_F(OAuthClientTest, ARefreshGivesANewTokenAndUsesUpTheOldRefreshToken)
{
    // grantToken gives a valid token straight from the service, without a sign-in.
    const OAuthToken first = m_service.grantToken();

    const OAuthToken second = support::runTask(m_client.refreshToken(first));

    EXPECT_NE(second.accessToken, first.accessToken);
    // A refresh sends four fields: no code, no verifier and no redirect URI.
    EXPECT_EQ(formFields(m_service.requests(Endpoint::token).constLast().body).keys(),
        QByteArrayList({"client_id", "client_secret", "grant_type", "refresh_token"}));
    // Reusing the first refresh token after it was exchanged is answered with 400.
    EXPECT_EQ(failureOf<APIError>(m_client.refreshToken(first))->httpResponse()->statusCode, 400);
}

TEST_F(OAuthClientTest, RevocationAuthenticatesTheClientAndAnyAnswerCountsAsDone)
{
    const OAuthToken token = m_service.grantToken();
    support::runTask(m_client.destroyToken(token));
    // A successful revoke is recorded by the service against the token's access token.
    EXPECT_EQ(m_service.revokedAccessTokens(), QStringList {token.accessToken});

    for (int status : {400, 500}) {
        m_service.fail(Endpoint::revoke, {status, R"({"error":"server_error"})"});
        support::ScopedLogCapture log;
        // Neither a 400 nor a 500 makes destroyToken throw. The status is logged instead, and the
        // last entry is logged at error level.
        EXPECT_NO_THROW(support::runTask(m_client.destroyToken(token)));
        EXPECT_TRUE(log.texts().contains(QStringLiteral("[OAuthClient] token revoked: %1").arg(status)));
        EXPECT_EQ(log.sink().entries().constLast().level, util::LogLevel::error) << status;
    }
}

TEST_F(OAuthClientTest, AnOldBearerTokenMovesToANewGrantThroughTheRedirectWithoutTheTokenGoingElsewhere)
{
    const QString oldToken = m_service.grantToken().accessToken;
    support::ScopedLogCapture log;

    // The old bearer token goes to the authorize endpoint for channel "acme". The redirect that
    // comes back is then exchanged as in a normal sign-in.
    const OAuthToken token = support::runTask(m_client.migrateToken(oldToken, QStringLiteral("acme")));

    EXPECT_EQ(token.accessToken, m_service.issuedAccessTokens().constLast());
    const QList<support::FakeTarnvikService::Request> asked = m_service.requests(Endpoint::authorize);
    ASSERT_EQ(asked.size(), 1);
    // The old token travels only in the Authorization header of the authorize request.
    EXPECT_EQ(asked[0].headers.value(QStringLiteral("authorization")), QStringLiteral("Bearer ") + oldToken);
    QStringList names;
    for (const auto& [name, value] : QUrlQuery(asked[0].query).queryItems())
        names.append(name);
    // The query items are listed in the order sent, with channel first, so this checks their order
    // as well as their names.
    EXPECT_EQ(names,
        QStringList({"channel", "client_id", "redirect_uri", "response_type", "scope", "code_challenge",
            "code_challenge_method"}));
    EXPECT_EQ(QUrlQuery(asked[0].query).queryItemValue(QStringLiteral("channel")), QStringLiteral("acme"));
    // The exchange proves the verifier of this client.
    EXPECT_EQ(m_service.requests(Endpoint::token).size(), 1);
    // Neither the old token nor the new access token may appear in any captured line.
    for (const QString& line : log.texts()) {
        EXPECT_FALSE(line.contains(oldToken)) << line.toStdString();
        EXPECT_FALSE(line.contains(token.accessToken)) << line.toStdString();
    }
}

TEST_F(OAuthClientTest, AMoveAnsweredWithoutTheRedirectToTheProgramFailsAndFollowsNothing)
{
    // There are three ways the service can fail to redirect back to the program: it refuses the
    // token, it shows an ordinary page, or it redirects somewhere else.
    const struct {
        const char* name;
        std::optional<support::LoopbackTarnvikService::Fault> fault;
        QString oldToken;
    } cases[] = {
        {"refused token", std::nullopt, QStringLiteral("not-a-token-of-the-service")},
        {"ordinary page", Fault {200, "<html>Signed in</html>", "text/html"}, {}},
        {"redirect without the program's address", Fault {302, "", "text/html"}, {}},
    };
    for (const auto& [name, fault, oldToken] : cases) {
        SCOPED_TRACE(name);
        if (fault)
            m_service.fail(Endpoint::authorize, *fault);
        // An empty oldToken in a row means a valid token freshly granted by the service, so only
        // the answer differs between rows.
        const QString sent = oldToken.isEmpty() ? m_service.grantToken().accessToken : oldToken;
        support::ScopedLogCapture log;

        const auto failure =
            failureOf<api::OAuthClientError>(m_client.migrateToken(sent, QStringLiteral("acme")));

        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), api::OAuthClientErrorKind::migrationError);
        // Each failure logs the response line but never the token that was sent.
        ASSERT_FALSE(log.texts().filter(QStringLiteral("token migration response: ")).isEmpty());
        EXPECT_TRUE(log.texts().filter(sent).isEmpty());
    }
    // No row ever reaches the token exchange.
    EXPECT_TRUE(m_service.requests(Endpoint::token).isEmpty());
}

TEST(OAuthClientTransportTest, AServiceThatCannotBeReachedFailsInWords)
{
    api::OAuthConfig config;
    {
        // The service lives only inside this block, so its config points to an address that no
        // longer answers by the time the client uses it.
        support::LoopbackTarnvikService gone;
        config = gone.oauthConfig();
    }
    const OAuthClient client(config);
    try {
        support::runTask(client.refreshToken({}));
        // Reached only when refreshToken does not throw.
        ADD_FAILURE() << "no failure";
    } catch (const APIError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Could not connect to the server."));
    }
}
