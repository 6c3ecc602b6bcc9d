// A sign-in against the loopback service: the page, the redirect, the exchange with PKCE, the viewer,
// and what the person is told when one of them fails.
#include "Auth/ServiceAuthenticator.h"

#include "Auth/AuthError.h"
#include "Auth/ServiceSession.h"
#include "Util/UrlExtensions.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/LoopbackTarnvikService.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using auth::AuthError;
using auth::AuthErrorKind;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

// One loopback service per test, with an authenticator bound to its stage and OAuth config;
// m_service is declared first because m_authenticator is initialized from it.
class ServiceAuthenticatorTest : public ::testing::Test {
protected:
    // The page as the browser opens it, with the state the web sign-in adds, followed to its redirect.
    QUrl redirectOf(const QUrl& page)
    {
        // The page is copied so that the caller's URL keeps no state item; the query gets the
        // state item and the page is visited up to its redirect, which is returned.
        QUrl withState = page;
        QUrlQuery query(withState);
        query.addQueryItem(QStringLiteral("state"), QStringLiteral("random-state"));
        withState.setQuery(query);
        return support::runTask(support::LoopbackTarnvikService::visitSignInPage(withState));
    }

    // Returns the AuthError a sign-in with this callback raises, or nothing when it succeeds;
    // other exceptions propagate.
    std::optional<AuthError> signInFailure(const QUrl& callback)
    {
        try {
            support::runTask(m_authenticator.authenticate(callback));
        } catch (const AuthError& error) {
            return error;
        }
        return std::nullopt;
    }

    support::LoopbackTarnvikService m_service;
    auth::ServiceAuthenticator m_authenticator {
        m_service.stage(), QStringLiteral("Tarnvik Desktop/2.3 (41)"), m_service.oauthConfig()};
};

} // namespace

TEST_F(ServiceAuthenticatorTest, TheRedirectOfTheSignInPageBecomesASessionOfTheViewersChannel)
{
    const QUrl page = m_authenticator.authorizationUrl();
    // Apart from its query, the page is exactly the service's authorization URL.
    EXPECT_EQ(page.adjusted(QUrl::RemoveQuery), m_service.oauthConfig().authorizationUrl());
    EXPECT_EQ(m_authenticator.authorizationRedirectUriScheme(), QStringLiteral("tarnvik"));

    const std::shared_ptr<auth::Session> session =
        support::runTask(m_authenticator.authenticate(redirectOf(page)));

    const auto* service = dynamic_cast<auth::ServiceSession*>(session.get());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->viewer().name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(service->channel().subdomain, QStringLiteral("acme"));
    // The session carries the most recently issued access token, that is, the one from this
    // exchange.
    EXPECT_EQ(service->oauthToken().accessToken, m_service.issuedAccessTokens().constLast());
    EXPECT_EQ(service->stage(), m_service.stage());
    // The viewer was read with the new token.
    const auto viewerRequests = m_service.operationRequests(QStringLiteral("Viewer"));
    // Exactly one Viewer request was made, and it carried the new token as its bearer.
    ASSERT_EQ(viewerRequests.size(), 1);
    EXPECT_EQ(support::LoopbackTarnvikService::bearerToken(viewerRequests.first()),
        service->oauthToken().accessToken);
    // A successful sign-in revokes nothing.
    EXPECT_TRUE(m_service.revokedAccessTokens().isEmpty());
}

TEST_F(ServiceAuthenticatorTest, EveryOpeningOfThePageIsASignInWithAVerifierOfItsOwn)
{
    const QUrl first = m_authenticator.authorizationUrl();
    const QUrl second = m_authenticator.authorizationUrl();
    // Each call makes a new challenge, so the verifier behind the first page is gone once the
    // second is made.
    EXPECT_NE(util::queryItem(first, u"code_challenge"), util::queryItem(second, u"code_challenge"));

    // A page opened before the last one cannot complete the sign-in: its challenge is not the verifier's.
    const std::optional<AuthError> error = signInFailure(redirectOf(first));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthErrorKind::signInRefused);
    // The latest page still completes the sign-in after the failed one.
    EXPECT_NO_THROW(support::runTask(m_authenticator.authenticate(redirectOf(second))));
}

TEST_F(ServiceAuthenticatorTest, ARedirectWithoutACodeSaysSoAndSendsNothing)
{
    const std::optional<AuthError> error =
        signInFailure(QUrl(QStringLiteral("tarnvik://auth?error=access_denied&state=random-state")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthErrorKind::noAuthorizationCode);
    EXPECT_EQ(error->message(),
        QStringLiteral("The sign-in page did not send back a sign-in code. Please sign in again."));
    // Without a code the authenticator never calls the token endpoint.
    EXPECT_TRUE(m_service.requests(Endpoint::token).isEmpty());
}

TEST_F(ServiceAuthenticatorTest, AFailedExchangeIsToldInWords)
{
    const QUrl page = m_authenticator.authorizationUrl();
    // The redirect is taken before the fault is set so that only the exchange fails, not the page
    // visit.
    const QUrl redirect = redirectOf(page);
    m_service.fail(Endpoint::token, {500, R"({"error":"server_error"})"});

    const std::optional<AuthError> error = signInFailure(redirect);

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthErrorKind::signInFailed);
    EXPECT_EQ(
        error->message(), QStringLiteral("Couldn't sign in to Tarnvik: The server returned an error (500)."));
}

TEST_F(ServiceAuthenticatorTest, TheTokenOfASignInWhoseViewerCannotBeReadIsRevoked)
{
    const QUrl redirect = redirectOf(m_authenticator.authorizationUrl());
    // A GraphQL failure arrives with HTTP 200 and an errors array; its first message is passed on
    // to the person.
    m_service.fail(Endpoint::graphql, {200, R"({"errors":[{"message":"The channel is suspended"}]})"});

    const std::optional<AuthError> error = signInFailure(redirect);

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AuthErrorKind::signInFailed);
    EXPECT_EQ(error->message(), QStringLiteral("Couldn't sign in to Tarnvik: The channel is suspended"));
    // The token issued for the failed sign-in is the one revoked, and it is the only one.
    EXPECT_EQ(m_service.revokedAccessTokens(), m_service.issuedAccessTokens());
    EXPECT_EQ(m_service.revokedAccessTokens().size(), 1);
}

TEST(ServiceAuthenticatorUnreachableTest, AServiceThatCannotBeReachedIsToldInWords)
{
    auth::Stage stage;
    api::OAuthConfig config;
    {
        // The service is destroyed at the end of this block, leaving a stage and config that point
        // at a port nobody listens on.
        support::LoopbackTarnvikService gone;
        stage = gone.stage();
        config = gone.oauthConfig();
    }
    auth::ServiceAuthenticator authenticator(stage, QStringLiteral("Tarnvik Desktop/2.3 (41)"), config);
    try {
        // Any code will do, since the exchange fails before the server can judge it.
        support::runTask(authenticator.authenticate(QUrl(QStringLiteral("tarnvik://auth?code=abc"))));
        ADD_FAILURE() << "no failure";
    } catch (const AuthError& error) {
        EXPECT_EQ(
            error.message(), QStringLiteral("Couldn't sign in to Tarnvik: Could not connect to the server."));
    }
}
