#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tarnvik::auth {

// The settings of one OAuth client against one stage; every OAuth URL is derived from `url`.
struct OAuthConfig {
    QUrl url;
    QString clientID;
    QString clientSecret;
    QStringList scopes;
    // Without "://".
    QString redirectURIScheme;

    // The sign-in page: url + "/oauth/channels".
    QUrl authorizationUrl() const;
    QUrl authorizeUrl() const;
    QUrl tokenUrl() const;
    QUrl revokeTokenUrl() const;
    // The scopes joined by single spaces.
    QString scope() const;
    // The scheme, one colon (also when the scheme already ends with one) and "//auth".
    QString redirectURI() const;

    friend bool operator==(const OAuthConfig&, const OAuthConfig&) = default;
};

} // namespace tarnvik::auth
