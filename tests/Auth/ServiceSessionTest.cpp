// The signed-in session: what it answers about its channel, and what it does with refreshed tokens,
// a lost authorization and a sign-out.
#include "Api/Core/APIError.h"
#include "Api/OAuth/TokenProvider.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/SessionFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using auth::ServiceSession;
using Endpoint = support::LoopbackTarnvikService::Endpoint;

namespace {

// Builds a session without any service: empty token and config, production stage, and a sample
// channel with the given subdomain and mobile capabilities, for checks that make no request.
std::unique_ptr<ServiceSession> sessionOfChannel(const QString& subdomain, QStringList capabilities = {})
{
    api::Channel channel = support::sampleChannel(subdomain);
    channel.mobileCapabilities = std::move(capabilities);
    return std::make_unique<ServiceSession>(support::sampleViewer(), channel, api::OAuthToken(),
        api::OAuthConfig(), auth::Stage {auth::Stage::Environment::production},
        QStringLiteral("Tarnvik Desktop/2.3 (41)"));
}

} // namespace

TEST(ServiceSessionTest, OnlyTheChannelTarnvikIsStaff)
{
    // Only the exact subdomain counts: a different case, a longer name sharing the prefix and
    // another channel are all not staff.
    EXPECT_TRUE(sessionOfChannel(QStringLiteral("tarnvik"))->isStaff());
    for (const QString& subdomain :
        {QStringLiteral("Tarnvik"), QStringLiteral("tarnvik-labs"), QStringLiteral("acme")})
        EXPECT_FALSE(sessionOfChannel(subdomain)->isStaff()) << qPrintable(subdomain);
}

TEST(ServiceSessionTest, AnswersAboutItsChannel)
{
    const std::unique_ptr<ServiceSession> owned =
        sessionOfChannel(QStringLiteral("acme"), {QStringLiteral("series")});
    const ServiceSession& session = *owned;
    // The channel URL puts the subdomain in front of the production host.
    EXPECT_EQ(session.channelUrl(), QUrl(QStringLiteral("https://acme.tarnvik.com")));
    EXPECT_EQ(session.apiEndpointUrl(), QUrl(QStringLiteral("https://tarnvik.com/api/graphql")));
    // Hosts only: scheme, port and path do not matter.
    EXPECT_TRUE(session.contains(QUrl(QStringLiteral("http://acme.tarnvik.com:8080/videos/1"))));
    EXPECT_FALSE(session.contains(QUrl(QStringLiteral("https://other.tarnvik.com/videos/1"))));
    // A file URL has no host and so belongs to no channel.
    EXPECT_FALSE(session.contains(QUrl(QStringLiteral("file:///tmp/video.mp4"))));
    EXPECT_TRUE(session.hasCapability(api::Capability::series));
    EXPECT_FALSE(session.hasCapability(api::Capability::mobileDownloads));
    // Capabilities come only from the channel's mobileCapabilities list, which is empty here.
    EXPECT_FALSE(sessionOfChannel(QStringLiteral("acme"))->hasCapability(api::Capability::series));
    EXPECT_TRUE(session.isViewer(support::sampleViewer().asUser()));
    EXPECT_EQ(session.user().email, QStringLiteral("ada@acme.example"));
}

TEST(ServiceSessionTest, ARefreshedTokenReplacesTheOldOneAndAsksToBeSaved)
{
    support::LoopbackTarnvikService service;
    const std::shared_ptr<ServiceSession> session = support::sessionOn(service);
    QSignalSpy saves(session.get(), &ServiceSession::needsSaving);
    // Expiring the tokens makes the next API call refresh, which should replace the session's
    // token.
    service.expireAccessTokens();

    support::runTask(session->api().fetchViewer());

    // The signal may arrive after the task returns, so the spy is waited on for up to a second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saves.isEmpty(); }, 1000));
    EXPECT_EQ(session->oauthToken().accessToken, service.issuedAccessTokens().constLast());
    // One refresh asks for exactly one save.
    EXPECT_EQ(saves.size(), 1);
}

TEST(ServiceSessionTest, ALostAuthorizationIsToldOnceAndTheSessionCanStillBeSignedOut)
{
    support::LoopbackTarnvikService service;
    const std::shared_ptr<ServiceSession> session = support::sessionOn(service);
    QSignalSpy unauthorized(session.get(), &ServiceSession::didBecomeUnauthorized);
    service.expireAccessTokens();
    // The refresh is refused too, so the expired token cannot be renewed.
    service.fail(Endpoint::token, {400, R"({"error":"invalid_grant"})"});

    // Both calls fail, but the session must still report the lost authorization once.
    EXPECT_THROW(support::runTask(session->api().fetchViewer()), api::APIError);
    EXPECT_THROW(support::runTask(session->api().fetchViewer()), api::APIError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unauthorized.isEmpty(); }));
    // Whatever the second failure queued is delivered before the count.
    QCoreApplication::sendPostedEvents();

    // One notification for two failures.
    EXPECT_EQ(unauthorized.size(), 1);
    EXPECT_TRUE(session->isUnauthorized());
    // Signing out still revokes the token even though the session is unauthorized.
    EXPECT_NO_THROW(support::runTask(session->destroy()));
    EXPECT_EQ(service.revokedAccessTokens().size(), 1);
}

TEST(ServiceSessionTest, SigningOutRevokesTheTokenAndUnregistersAPushToken)
{
    support::LoopbackTarnvikService service;
    const std::shared_ptr<ServiceSession> session = support::sessionOn(service);

    support::runTask(session->destroy());
    EXPECT_EQ(service.requests(Endpoint::revoke).size(), 1);
    // Without a push token no GraphQL request is made on sign-out.
    EXPECT_TRUE(service.requests(Endpoint::graphql).isEmpty());
    EXPECT_EQ(service.revokedAccessTokens(), QStringList {session->oauthToken().accessToken});

    const std::shared_ptr<ServiceSession> withPushToken = support::sessionOn(service);
    withPushToken->setPushNotificationToken(QStringLiteral("push-1"));
    support::runTask(withPushToken->destroy());
    EXPECT_EQ(service.operationRequests(QStringLiteral("UnregisterDevice")).size(), 1);
    // The revoke count is cumulative over both sessions; the second added UnregisterDevice besides
    // its own revocation.
    EXPECT_EQ(service.requests(Endpoint::revoke).size(), 2);
}

TEST(ServiceSessionTest, ItsDebugDescriptionNamesWhoAndWhereAndNeverATokenOrASignedAddress)
{
    support::LoopbackTarnvikService service;
    api::Viewer viewer = support::sampleViewer();
    // Quotes and a newline check that the name is escaped in the description.
    viewer.name = QStringLiteral("Ada \"Countess\"\nLovelace");
    // A signed avatar address whose signature must be hidden.
    viewer.avatarUrl = QUrl(QStringLiteral("https://cdn.example/a.png?signature=s3cr3t"));
    const auth::ServiceSession session(viewer, support::sampleChannel(), service.grantToken(),
        service.oauthConfig(), service.stage(), QStringLiteral("Tarnvik Desktop/2.3 (41)"));

    const QString description = session.debugDescription();

    // The quotes and the newline come out as escapes, and the signature value is replaced by a
    // percent-encoded "<redacted>".
    EXPECT_EQ(description,
        QStringLiteral(
            "<Session viewer: Viewer(id: \"VXNlcjox\", analyticsId: \"analytics-1\", name: \"Ada "
            "\\\"Countess\\\"\\nLovelace\", email: \"ada@acme.example\", avatarUrl: "
            "Optional(https://cdn.example/a.png?signature=%3Credacted%3E), canUploadVideos: true), channel: "
            "Channel(identifier: \"17\", name: \"Acme\", subdomain: \"acme\", desc: nil, "
            "mobileCapabilities: [\"series\"])>"));
    EXPECT_FALSE(description.contains(session.oauthToken().accessToken));
    EXPECT_FALSE(description.contains(session.oauthToken().refreshToken));
    // Neither token nor the client secret may appear anywhere in the text.
    EXPECT_FALSE(description.contains(support::LoopbackTarnvikService::clientSecret));
}
