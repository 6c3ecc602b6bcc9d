#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace tarnvik::api {

// One HTTP answer: status code, header fields and body. The upload returns it on success, an httpError
// carries it on failure, and the OAuth client reads the token endpoint's answer from it.
//
// Header names are held canonically: the first letter of each dash-separated word upper case and the rest
// lower case ("Www-Authenticate", "Content-Type"), whatever spelling the server or HTTP/2 used, so that
// the exact lookups below find them.
struct HTTPResponse {
    qint64 statusCode = 0;
    QMap<QString, QString> headers;
    // Empty when the answer had none.
    QByteArray body;

    // "WWW-Authenticate" and "www-authenticate" both give "Www-Authenticate".
    static QString canonicalHeaderName(QStringView name);

    bool isSuccessful() const { return statusCode >= 200 && statusCode <= 299; }
    bool isClientError() const { return statusCode >= 400 && statusCode <= 499; }
    bool isServerError() const { return statusCode >= 500 && statusCode <= 599; }
    // A 401 whose "Www-Authenticate" field holds error="invalid_token": the access token has expired or
    // was revoked, and a refreshed one may be accepted.
    bool isTokenExpired() const;
    // The body as UTF-8 text; none when it is not valid UTF-8.
    std::optional<QString> bodyAsString() const;
    // The "message" text of a JSON object body under a "Content-Type" that contains application/json.
    std::optional<QString> errorMessage() const;

    // For log lines: the status and the header fields, credentials redacted; never the body.
    QString description() const;

    friend bool operator==(const HTTPResponse&, const HTTPResponse&) = default;
};

} // namespace tarnvik::api
