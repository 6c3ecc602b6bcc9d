#pragma once

#include "Util/Error.h"

#include <QString>

namespace tarnvik::api {

// The cases of the service client's errors, in the order the client declares them.
enum class APIErrorKind {
    httpError = 1, // the HTTP layer's answer with a status that is no success
    serverError, // a code and a message the service sent
    graphQL, // the errors of a GraphQL response
    other, // any other error, by its description
    emptyBody,
    networkError,
    invalidResponse,
    mutationError,
    notFound,
    unauthorized,
    cancelled,
};

// The one error of the service client: every operation of the API client, the OAuth client and the HTTP
// client throws it, and the models throw invalidResponse. Its message is the description shown to the
// user where an error reaches a window.
//
// Two errors are equal when they are the same case with equal payloads. httpError carries the HTTP
// answer; the HTTP layer that builds it adds that payload and its comparison.
class APIError : public util::KindedError<APIErrorKind> {
public:
    static APIError serverError(qint64 code, QString message);
    static APIError graphQL(QString message);
    static APIError other(QString message);
    static APIError emptyBody();
    static APIError networkError();
    static APIError invalidResponse();
    static APIError mutationError();
    static APIError notFound();
    static APIError unauthorized();
    static APIError cancelled();

    // The readable description; always present.
    const QString& errorDescription() const noexcept { return message(); }
    // The code of a serverError; 0 for every other case.
    qint64 serverCode() const noexcept { return m_serverCode; }

    friend bool operator==(const APIError& a, const APIError& b);

private:
    APIError(Kind kind, QString message, qint64 serverCode = 0);

    qint64 m_serverCode;
};

} // namespace tarnvik::api
