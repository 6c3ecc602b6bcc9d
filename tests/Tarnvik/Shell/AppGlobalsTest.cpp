/*
 * Checks the globals read from the environment: the stage chosen by TARNVIK_ENVIRONMENT, the
 * development host of the local stage, the user agent, the OAuth client and scopes, the update
 * feeds, and the URLs a stage derives from its base URL. Each test that sets TARNVIK_ENVIRONMENT
 * unsets it before returning, so later tests in the process see the default stage. The client id
 * variable is left set, as the comment in its test explains.
 */
#include "Tarnvik/AppServices/AppGlobals.h"

#include "Tarnvik/Shell/ShellServices.h"
#include "tests/support/QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarnvik;
using Environment = auth::Stage::Environment;

TEST(AppGlobalsTest, TheStageFollowsTheEnvironmentVariableAtEveryRead)
{
    struct Case {
        const char* value;
        Environment expected;
    };
    // Only an exact lower-case name selects a stage; wrong case, a leading space, an empty value
    // or an unset variable fall back to production.
    const Case cases[] = {
        {nullptr, Environment::production},
        {"production", Environment::production},
        {"staging", Environment::staging},
        {"Staging", Environment::production},
        {"local", Environment::local},
        {" staging", Environment::production},
        {"", Environment::production},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.value ? row.value : "(unset)");
        if (row.value)
            qputenv("TARNVIK_ENVIRONMENT", row.value);
        else
            qunsetenv("TARNVIK_ENVIRONMENT");
        // Both functions read the variable again for every row, so nothing from an earlier row is
        // kept.
        EXPECT_EQ(app::environment(), row.expected);
        EXPECT_EQ(app::currentStage().environment, row.expected);
    }
    qunsetenv("TARNVIK_ENVIRONMENT");
}

TEST(AppGlobalsTest, TheLocalStageIsTheDevelopmentHostOnPort3000)
{
    qputenv("TARNVIK_ENVIRONMENT", "local");
    const struct {
        const char* host;
        const char* url;
    } cases[] = {
        {nullptr, "http://localhost:3000"},
        {"", "http://localhost:3000"},
        {"devbox.lan", "http://devbox.lan:3000"},
        {"192.168.1.20", "http://192.168.1.20:3000"},
    };
    for (const auto& [host, url] : cases) {
        SCOPED_TRACE(host ? host : "(unset)");
        if (host)
            qputenv("TARNVIK_DEVELOPMENT_HOST", host);
        else
            qunsetenv("TARNVIK_DEVELOPMENT_HOST");
        const auth::Stage stage = app::currentStage();
        EXPECT_EQ(stage.environment, Environment::local);
        EXPECT_EQ(stage.url(), QUrl(QString::fromLatin1(url)));
        // The token URL follows the same host change.
        EXPECT_EQ(
            app::oauthConfig().tokenUrl(), QUrl(QString::fromLatin1(url) + QStringLiteral("/oauth/token")));
    }
    qunsetenv("TARNVIK_DEVELOPMENT_HOST");
    qunsetenv("TARNVIK_ENVIRONMENT");
}

TEST(AppGlobalsTest, TheUserAgentNamesTheVersionAndTheBuildInParentheses)
{
    // Version of two or three numeric parts, a space, then the build number in parentheses, and
    // nothing else.
    const QRegularExpression shape(QStringLiteral("^Tarnvik Desktop/\\d+\\.\\d+(\\.\\d+)? \\(\\d+\\)$"));
    EXPECT_TRUE(shape.match(app::userAgent()).hasMatch()) << app::userAgent().toStdString();
    // The version returned by appVersion() comes right before the build number.
    EXPECT_TRUE(app::userAgent().contains(app::appVersion() + QStringLiteral(" (")));
}

TEST(AppGlobalsTest, TheOAuthClientIsASettingAndTheConfigurationCarriesTheFourScopes)
{
    // As a user sets it; read once, at the first use, and no other test of this program uses it.
    qputenv("TARNVIK_OAUTH_CLIENT_ID", "client-from-the-environment");
    // The first read takes the client id from the environment.
    EXPECT_EQ(app::clientID(), QStringLiteral("client-from-the-environment"));

    qputenv("TARNVIK_ENVIRONMENT", "staging");
    const auth::OAuthConfig config = app::oauthConfig();
    qunsetenv("TARNVIK_ENVIRONMENT");

    EXPECT_EQ(config.url, QUrl(QStringLiteral("https://staging.tarnvik.com")));
    EXPECT_EQ(config.clientID, QStringLiteral("client-from-the-environment"));
    // Four scopes, joined by single spaces into the scope string.
    EXPECT_EQ(config.scopes, QStringList({"read", "write", "admin:read", "admin:write"}));
    EXPECT_EQ(config.scope(), QStringLiteral("read write admin:read admin:write"));
    EXPECT_EQ(config.redirectURI(), QStringLiteral("tarnvik://auth"));
}

TEST(AppGlobalsTest, TheProgramReadsUpdatesOverHttpsTheReleaseFeedForEveryoneAndTheBetaFeedForStaff)
{
    // Settings built from the same globals the program uses.
    const app::ShellSettings settings = app::ShellSettings::fromGlobals();

    for (const QUrl& feed : {settings.releaseFeedUrl, settings.betaFeedUrl}) {
        SCOPED_TRACE(feed.toString().toStdString());
        EXPECT_EQ(feed.scheme(), QStringLiteral("https"));
        EXPECT_FALSE(feed.host().isEmpty());
    }
    // The two feeds are told apart by their first path segment.
    EXPECT_TRUE(settings.releaseFeedUrl.path().startsWith(QStringLiteral("/release/")));
    EXPECT_TRUE(settings.betaFeedUrl.path().startsWith(QStringLiteral("/beta/")));
}

TEST(StageTest, DerivesEveryServiceUrlFromTheBaseUrl)
{
    const auth::Stage production {Environment::production};
    const auth::Stage local {Environment::local};
    EXPECT_EQ(production.apiEndpointUrl(), QUrl(QStringLiteral("https://tarnvik.com/api/graphql")));
    EXPECT_EQ(
        production.channelUrl(QStringLiteral("acme")), QUrl(QStringLiteral("https://acme.tarnvik.com")));
    EXPECT_EQ(local.url().port(), 3000);
    // The local stage keeps http and port 3000 for channel URLs.
    EXPECT_EQ(local.channelUrl(QStringLiteral("acme")).scheme(), QStringLiteral("http"));
    EXPECT_EQ(local.channelUrl(QStringLiteral("acme")).port(), 3000);
    EXPECT_EQ(production.description(), QStringLiteral("Stage(environment: production)"));
    // Raw values must match exactly; other case or a trailing space gives an empty result.
    EXPECT_EQ(auth::Stage::environmentFromRawValue(u"staging"), Environment::staging);
    EXPECT_FALSE(auth::Stage::environmentFromRawValue(u"Staging"));
    EXPECT_FALSE(auth::Stage::environmentFromRawValue(u"staging "));

    const auth::OAuthConfig config =
        production.oauthConfig(QStringLiteral("id"), QStringLiteral("secret"), {});
    EXPECT_EQ(config.tokenUrl(), QUrl(QStringLiteral("https://tarnvik.com/oauth/token")));
    EXPECT_EQ(config.revokeTokenUrl(), QUrl(QStringLiteral("https://tarnvik.com/oauth/revoke")));
    EXPECT_EQ(config.authorizationUrl(), QUrl(QStringLiteral("https://tarnvik.com/oauth/channels")));
    EXPECT_EQ(config.scope(), QString());
    auth::OAuthConfig withColon = config;
    // A scheme given with its trailing colon still yields one colon before the slashes.
    withColon.redirectURIScheme = QStringLiteral("tarnvik:");
    EXPECT_EQ(withColon.redirectURI(), QStringLiteral("tarnvik://auth"));
}
