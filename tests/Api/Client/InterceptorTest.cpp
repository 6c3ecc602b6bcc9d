// A rejected access token: the one shared refresh, the retries with the new token, and what a refused
// refresh leaves.
#include "Api/OAuth/TokenProvider.h"
#include "tests/Api/Client/ClientFixture.h"
#include "tests/support/QtPrinters.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using api::APIError;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

class InterceptorTest : public support::ClientTest {
protected:
    QCoro::Task<> threeViewerQueries()
    {
        QCoro::Task<api::ViewerChannel> first = m_client->fetchViewer();
        QCoro::Task<api::ViewerChannel> second = m_client->fetchViewer();
        QCoro::Task<api::ViewerChannel> third = m_client->fetchViewer();
        co_await std::move(first);
        co_await std::move(second);
        co_await std::move(third);
    }

    QStringList bearerTokens() const
    {
        QStringList tokens;
        for (const support::FakeTarnvikService::Request& request : m_service.requests(Endpoint::graphql))
            tokens.append(support::LoopbackTarnvikService::bearerToken(request));
        return tokens;
    }
};

} // namespace

TEST_F(InterceptorTest, ThreeRejectedRequestsShareOneRefreshAndRetryWithTheNewToken)
{
    m_service.expireAccessTokens();

    support::runTask(threeViewerQueries());

    EXPECT_EQ(m_service.requests(Endpoint::token).size(), 1);
    const QString newToken = m_service.issuedAccessTokens().constLast();
    // Each query went once with the old token and once with the new one. The three go over connections
    // of their own, so the service may hear a rejected one after another's retry.
    const QStringList tokens = bearerTokens();
    EXPECT_EQ(tokens.size(), 6) << tokens.join(u' ').toStdString();
    EXPECT_EQ(tokens.count(m_token.accessToken), 3) << tokens.join(u' ').toStdString();
    EXPECT_EQ(tokens.count(newToken), 3) << tokens.join(u' ').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_delegate.refreshedTokens.isEmpty(); }, 10'000));
    EXPECT_EQ(m_delegate.refreshedTokens.size(), 1);
    EXPECT_EQ(m_delegate.refreshedTokens.first().accessToken, newToken);
    EXPECT_TRUE(m_delegate.onMainThread);
    // The next request carries the new token at once.
    support::runTask(m_client->fetchViewer());
    EXPECT_EQ(bearerTokens().constLast(), newToken);
}

TEST_F(InterceptorTest, ARefusedRefreshCancelsTheRequestAndNeverRefreshesAgain)
{
    m_service.expireAccessTokens();
    m_service.fail(Endpoint::token, {400, R"({"error":"invalid_grant"})"});

    EXPECT_EQ(failureOf(m_client->fetchViewer()), APIError::cancelled());
    EXPECT_EQ(failureOf(m_client->fetchViewer()), APIError::cancelled());

    EXPECT_EQ(m_service.requests(Endpoint::token).size(), 1);
    EXPECT_FALSE(m_client->tokenProvider().isRefreshable());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_delegate.unauthorized >= 3; }, 1000))
        << m_delegate.unauthorized;
    EXPECT_TRUE(m_delegate.onMainThread);
}

TEST_F(InterceptorTest, ARefreshThatFailsOtherwiseIsTriedAgainAtTheNextRejection)
{
    m_service.expireAccessTokens();
    m_service.fail(Endpoint::token, {500, R"({"error":"server_error"})"});

    EXPECT_NO_THROW(support::runTask(m_client->fetchViewer()));

    EXPECT_EQ(m_service.requests(Endpoint::token).size(), 2);
    EXPECT_EQ(bearerTokens().size(), 3);
    QTest::qWait(0);
    EXPECT_EQ(m_delegate.unauthorized, 0);
}

TEST_F(InterceptorTest, ARejectionWithoutAnInvalidTokenIsAnAnswerLikeAnyOther)
{
    // A 401 with a GraphQL body goes to the result mapping.
    m_service.fail(Endpoint::graphql, {401, R"({"errors":[{"message":"Signed out"}]})"});
    EXPECT_EQ(failureOf(m_client->fetchViewer()), APIError::graphQL(QStringLiteral("Signed out")));
    // One without a body that parses reports the session unauthorized.
    m_service.fail(Endpoint::graphql, {401, "Unauthorized", "text/plain"});
    EXPECT_EQ(failureOf(m_client->fetchViewer()), APIError::cancelled());
    EXPECT_EQ(m_delegate.unauthorized, 1);
    EXPECT_TRUE(m_service.requests(Endpoint::token).isEmpty());
}

TEST_F(InterceptorTest, WithNoDelegateARefreshAndARejectionChangeNothingElse)
{
    m_client->setDelegate(nullptr);
    m_service.expireAccessTokens();
    EXPECT_NO_THROW(support::runTask(m_client->fetchViewer()));
    m_service.fail(Endpoint::graphql, {401, "Unauthorized", "text/plain"});
    EXPECT_EQ(failureOf(m_client->fetchViewer()), APIError::cancelled());
    QTest::qWait(0);
    EXPECT_TRUE(m_delegate.refreshedTokens.isEmpty());
    EXPECT_EQ(m_delegate.unauthorized, 0);
}
