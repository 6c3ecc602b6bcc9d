// One refresh for every request that waits, and what each outcome of the refresh leaves behind.
#include "Api/OAuth/TokenProvider.h"

#include "Api/Core/APIError.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/LoopbackTarnvikService.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using api::TokenProvider;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

// The token is granted by the service before the provider is built from it. Both spies are built
// after the provider so that they connect to its signals.
class TokenProviderTest : public ::testing::Test {
protected:
    QCoro::Task<> refreshAndWait()
    {
        m_provider->refreshToken();
        co_await m_provider->waitForRefresh();
    }

    // Returns true only when waiting throws, and expects that error to be of kind cancelled. A
    // refresh that fails and then lets waiters go returns false.
    bool waitFails()
    {
        try {
            support::runTask(refreshAndWait());
        } catch (const api::APIError& error) {
            EXPECT_EQ(error.kind(), api::APIErrorKind::cancelled);
            return true;
        }
        return false;
    }

    support::LoopbackTarnvikService m_service;
    const api::OAuthToken m_token = m_service.grantToken();
    const std::shared_ptr<TokenProvider> m_provider =
        std::make_shared<TokenProvider>(m_token, api::OAuthClient(m_service.oauthConfig()));
    QSignalSpy m_refreshed {m_provider.get(), &TokenProvider::tokenRefreshed};
    QSignalSpy m_rejected {m_provider.get(), &TokenProvider::tokenRefreshRejected};
};

// Both refreshToken calls are made before either wait, so the second call finds the first refresh
// still in flight.
QCoro::Task<> waitBoth(TokenProvider& provider)
{
    provider.refreshToken();
    provider.refreshToken();
    co_await provider.waitForRefresh();
    co_await provider.waitForRefresh();
}

} // namespace

TEST_F(TokenProviderTest, RequestsThatAskTogetherShareOneRefresh)
{
    // The delay keeps the first refresh pending while the second call arrives.
    m_service.fail(Endpoint::token, Fault {.delay = std::chrono::milliseconds(100)});

    support::runTask(waitBoth(*m_provider));

    EXPECT_EQ(m_service.requests(Endpoint::token).size(), 1);
    EXPECT_EQ(m_provider->oauthToken().accessToken, m_service.issuedAccessTokens().constLast());
    // Told on the main loop, once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_refreshed.isEmpty(); }, 1000));
    EXPECT_EQ(m_refreshed.size(), 1);
    EXPECT_EQ(m_refreshed.first().first().value<api::OAuthToken>(), m_provider->oauthToken());
    EXPECT_TRUE(m_provider->isRefreshable());
}

TEST_F(TokenProviderTest, ARejectedRefreshStopsRefreshingForGood)
{
    m_service.fail(Endpoint::token, {400, R"({"error":"invalid_grant"})"});

    EXPECT_TRUE(waitFails());
    EXPECT_FALSE(m_provider->isRefreshable());
    // The rejection signal also arrives through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_rejected.isEmpty(); }, 1000));
    // Later requests wait for nothing and fail at once; no second refresh goes out.
    EXPECT_TRUE(waitFails());
    EXPECT_EQ(m_service.requests(Endpoint::token).size(), 1);
    EXPECT_EQ(m_rejected.size(), 1);
    EXPECT_EQ(m_provider->oauthToken(), m_token);
}

TEST_F(TokenProviderTest, AFailedRefreshOtherwiseKeepsTheOldTokenAndStaysRefreshable)
{
    // A server error, a dropped connection and an HTML page with status 200 each count as failures
    // that are not a rejection.
    const Fault faults[] = {{500, R"({"error":"server_error"})"}, Fault {.dropConnection = true},
        {200, "<html>maintenance</html>", "text/html"}};
    for (const Fault& fault : faults) {
        m_service.fail(Endpoint::token, fault);
        EXPECT_FALSE(waitFails());
        EXPECT_EQ(m_provider->oauthToken(), m_token);
        EXPECT_TRUE(m_provider->isRefreshable());
    }
    EXPECT_EQ(m_service.requests(Endpoint::token).size(), 3);
    // Processes pending events, so that any queued signal would already have reached the spies.
    QTest::qWait(0);
    EXPECT_TRUE(m_refreshed.isEmpty());
    EXPECT_TRUE(m_rejected.isEmpty());
}

TEST_F(TokenProviderTest, ARefreshThatOutlivesItsOwnersEndsQuietly)
{
    m_service.fail(Endpoint::token, Fault {.delay = std::chrono::milliseconds(100)});
    std::weak_ptr<TokenProvider> provider = m_provider;
    m_provider->refreshToken();
    // The member is const, so the cast is the only way to drop the fixture's reference while the
    // refresh is still running.
    const_cast<std::shared_ptr<TokenProvider>&>(m_provider).reset();

    EXPECT_FALSE(provider.expired()) << "the refresh keeps its provider";
    // Once the delayed refresh ends, the last reference goes and the provider is destroyed without
    // a crash.
    EXPECT_TRUE(QTest::qWaitFor([&] { return provider.expired(); }, 5000));
}
