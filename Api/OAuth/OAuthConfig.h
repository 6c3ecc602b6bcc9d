#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace tarnvik::api {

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
    // The exchange of an old bearer token for a new grant: url + "/oauth/authorize".
    QUrl authorizeUrl() const;
    // Code exchange and refresh: url + "/oauth/token".
    QUrl tokenUrl() const;
    // Revocation: url + "/oauth/revoke".
    QUrl revokeTokenUrl() const;
    // The scopes joined by single spaces.
    QString scope() const;
    // The scheme, one colon (also when the scheme already ends with one) and "//auth".
    QString redirectURI() const;

    friend bool operator==(const OAuthConfig&, const OAuthConfig&) = default;
};

// The URL with the path appended after exactly one slash.
QUrl appendingPath(const QUrl& base, QStringView path);

} // namespace tarnvik::api
