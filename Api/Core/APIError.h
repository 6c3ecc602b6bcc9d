#pragma once

#include "Api/Core/HTTPResponse.h"
#include "Util/Error.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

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
// Two errors are equal when they are the same case with equal payloads.
class APIError : public util::KindedError<APIErrorKind> {
public:
    // "The server returned an error (503)."; the whole answer stays with the error for callers and tests.
    static APIError httpError(HTTPResponse response);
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

    // Any error as the client reports it: an APIError unchanged, a cancelled wait as cancelled, anything
    // else as other with its description.
    static APIError fromError(const std::exception& error);
    // The errors of a GraphQL response without data, by their messages: one gives graphQL with its
    // message, any other count "Multiple errors occurred:" followed by each message on a line of its own.
    static APIError fromGraphQLErrors(const QStringList& messages);

    // The readable description; always present.
    const QString& errorDescription() const noexcept { return message(); }
    // The code of a serverError; 0 for every other case.
    qint64 serverCode() const noexcept { return m_serverCode; }
    // The answer of an httpError; none for every other case.
    const std::optional<HTTPResponse>& httpResponse() const noexcept { return m_httpResponse; }

    friend bool operator==(const APIError& a, const APIError& b);

private:
    APIError(Kind kind, QString message, qint64 serverCode = 0);

    qint64 m_serverCode;
    std::optional<HTTPResponse> m_httpResponse;
};

} // namespace tarnvik::api
