#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnvik::api {
struct Channel;
struct OAuthConfig;
} // namespace tarnvik::api

namespace tarnvik::auth {

// One back-end environment of the Tarnvik service: its base URL and the URLs derived from it.
struct Stage {
    enum class Environment {
        production = 1,
        staging,
        local,
    };

    Environment environment = Environment::production;
    // The local stage's development server: the program's development host (http on port 3000), or in
    // tests the loopback service's own address. None: http://localhost:3000.
    std::optional<QUrl> localServerUrl = {};

    // "production", "staging" or "local".
    static QString rawValue(Environment environment);
    // The environment whose text equals the given text exactly; nothing for any other text.
    static std::optional<Environment> environmentFromRawValue(QStringView text);

    // The stage's base URL: https without port or path for production and staging; the development
    // server over http on port 3000 (or `localServerUrl`) for local.
    QUrl url() const;
    // The base URL followed by "/api/graphql".
    QUrl apiEndpointUrl() const;
    // The base URL with the host prefixed by the channel's subdomain and a full stop.
    QUrl channelUrl(const QString& subdomain) const;
    QUrl channelUrl(const api::Channel& channel) const;
    // The OAuth client settings for this stage, with the redirect scheme "tarnvik".
    api::OAuthConfig oauthConfig(
        const QString& clientID, const QString& clientSecret, const QStringList& scopes) const;

    // "Stage(environment: production)".
    QString description() const;

    friend bool operator==(const Stage&, const Stage&) = default;
};

} // namespace tarnvik::auth
