// The stages of the service and every URL derived from them.
#include "Auth/Stage.h"

#include "Api/Models/Channel.h"
#include "Api/OAuth/OAuthConfig.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using auth::Stage;
using Environment = auth::Stage::Environment;

TEST(StageTest, EachStageDerivesItsUrlsFromItsBase)
{
    // Each row gives a stage and the base, API and channel URLs it must yield; the last row
    // overrides the local server with an explicit URL.
    const struct {
        Stage stage;
        const char* base;
        const char* api;
        const char* channel;
    } cases[] = {
        {{Environment::production}, "https://tarnvik.com", "https://tarnvik.com/api/graphql",
            "https://acme.tarnvik.com"},
        {{Environment::staging}, "https://staging.tarnvik.com", "https://staging.tarnvik.com/api/graphql",
            "https://acme.staging.tarnvik.com"},
        {{Environment::local}, "http://localhost:3000", "http://localhost:3000/api/graphql",
            "http://acme.localhost:3000"},
        {{Environment::local, QUrl(QStringLiteral("http://127.0.0.1:40123"))}, "http://127.0.0.1:40123",
            "http://127.0.0.1:40123/api/graphql", "http://acme.127.0.0.1:40123"},
    };
    for (const auto& [stage, base, api, channel] : cases) {
        SCOPED_TRACE(base);
        EXPECT_EQ(stage.url(), QUrl(QString::fromLatin1(base)));
        EXPECT_EQ(stage.apiEndpointUrl(), QUrl(QString::fromLatin1(api)));
        EXPECT_EQ(stage.channelUrl(QStringLiteral("acme")), QUrl(QString::fromLatin1(channel)));
        // A channel value gives the same URL as its subdomain alone.
        EXPECT_EQ(stage.channelUrl(api::Channel {QStringLiteral("17"), QStringLiteral("Acme"),
                      QStringLiteral("acme"), std::nullopt, {}}),
            QUrl(QString::fromLatin1(channel)));
        const api::OAuthConfig config = stage.oauthConfig(QStringLiteral("id"), QStringLiteral("secret"), {});
        EXPECT_EQ(config.url, stage.url());
        EXPECT_EQ(config.redirectURIScheme, QStringLiteral("tarnvik"));
        // The token URL is the base followed by "/oauth/token".
        EXPECT_EQ(config.tokenUrl(), QUrl(QString::fromLatin1(base) + QStringLiteral("/oauth/token")));
    }
}

TEST(StageTest, EnvironmentTextsMatchExactly)
{
    EXPECT_EQ(Stage::environmentFromRawValue(u"production"), Environment::production);
    EXPECT_EQ(Stage::environmentFromRawValue(u"local"), Environment::local);
    // Parsing is exact: a different case, surrounding spaces, an empty text and an unknown name
    // all give no environment.
    for (const QString& text : {QStringLiteral("Production"), QStringLiteral(" staging"),
             QStringLiteral("local "), QString(), QStringLiteral("dev")})
        EXPECT_FALSE(Stage::environmentFromRawValue(text)) << qPrintable(text);
    EXPECT_EQ(Stage::rawValue(Environment::staging), QStringLiteral("staging"));
}

TEST(StageTest, StagesAreEqualByEnvironmentAndServer)
{
    EXPECT_EQ((Stage {Environment::staging}), (Stage {Environment::staging}));
    EXPECT_FALSE((Stage {Environment::staging}) == (Stage {Environment::production}));
    // A local stage with an explicit server differs from the default local stage, so the server
    // URL is part of equality.
    EXPECT_FALSE((Stage {Environment::local, QUrl(QStringLiteral("http://127.0.0.1:1"))})
        == (Stage {Environment::local}));
}
