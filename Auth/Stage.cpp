/*
 * Maps each environment to its text name and its fixed base URL, and derives the API endpoint,
 * channel addresses and OAuth settings from that base URL; only the local environment's base URL
 * can be changed, through localServerUrl.
 */
#include "Auth/Stage.h"

#include "Api/Models/Channel.h"
#include "Api/OAuth/OAuthConfig.h"

namespace tarnvik::auth {

namespace {

// The service's hosts are fixed; only the client credentials are settings.
const QUrl productionUrl(QStringLiteral("https://tarnvik.com"));
const QUrl stagingUrl(QStringLiteral("https://staging.tarnvik.com"));
const QUrl localUrl(QStringLiteral("http://localhost:3000"));

} // namespace

QString Stage::rawValue(Environment environment)
{
    // Every enumerator returns here, so Q_UNREACHABLE is met only by a value outside the enum.
    switch (environment) {
    case Environment::production:
        return QStringLiteral("production");
    case Environment::staging:
        return QStringLiteral("staging");
    case Environment::local:
        return QStringLiteral("local");
    }
    Q_UNREACHABLE();
}

std::optional<Stage::Environment> Stage::environmentFromRawValue(QStringView text)
{
    // The comparison is exact and case-sensitive: "staging" matches, while "Staging" or " staging"
    // gives nothing.
    for (Environment environment : {Environment::production, Environment::staging, Environment::local}) {
        if (text == rawValue(environment))
            return environment;
    }
    return std::nullopt;
}

QUrl Stage::url() const
{
    switch (environment) {
    case Environment::production:
        return productionUrl;
    case Environment::staging:
        return stagingUrl;
    case Environment::local:
        return localServerUrl.value_or(localUrl);
    }
    Q_UNREACHABLE();
}

QUrl Stage::apiEndpointUrl() const
{
    return api::appendingPath(url(), u"api/graphql");
}

QUrl Stage::channelUrl(const QString& subdomain) const
{
    QUrl channel = url();
    channel.setHost(subdomain + u'.' + channel.host());
    return channel;
}

QUrl Stage::channelUrl(const api::Channel& channel) const
{
    return channelUrl(channel.subdomain);
}

api::OAuthConfig Stage::oauthConfig(
    const QString& clientID, const QString& clientSecret, const QStringList& scopes) const
{
    // The base URL is passed on as it is; the redirect scheme "tarnvik" is the same for every
    // stage.
    return api::OAuthConfig {url(), clientID, clientSecret, scopes, QStringLiteral("tarnvik")};
}

QString Stage::description() const
{
    return QStringLiteral("Stage(environment: %1)").arg(rawValue(environment));
}

} // namespace tarnvik::auth
