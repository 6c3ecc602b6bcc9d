#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace tarnvik::api {

// The grant of one sign-in: the bearer token sent with every API request and the refresh token that
// renews it. Its description never shows the two token texts; every log line that shows a token uses it.
struct OAuthToken {
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    // The granted scopes, as the service sent them.
    QString scope;
    // Lifetime in seconds, counted from `createdAt`.
    qint64 expiresIn = 0;
    // Whole seconds since 1970-01-01 00:00 UTC, as the service sent it.
    qint64 createdAt = 0;

    QDateTime creationDate() const;
    QDateTime expirationDate() const;
    // Negative once expired.
    double timeRemainingUntilExpiration(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    // True strictly after the expiration instant; no margin.
    bool isExpired(const QDateTime& now = QDateTime::currentDateTimeUtc()) const;

    // "<OAuthToken accessToken: <redacted>, refreshToken: <redacted>, expiresIn: 7200, createdAt: …>".
    QString description() const;

    // The stored form: the keys "accessToken", "refreshToken", "tokenType", "scope", "expiresIn" and
    // "createdAt", all required when read. Reading throws util::DecodingError.
    QJsonObject toJson() const;
    static OAuthToken fromJson(const QJsonObject& object);
    // The stored form as compact JSON bytes, and back.
    QByteArray encoded() const;
    static OAuthToken decoded(const QByteArray& data);

    // The token endpoint's reply, whose keys are snake case (access_token, …, created_at); a reply with
    // the stored keys reads as well. Throws util::DecodingError for a body that is no complete token.
    static OAuthToken fromTokenResponse(const QByteArray& body);

    friend bool operator==(const OAuthToken&, const OAuthToken&) = default;
};

} // namespace tarnvik::api
