/*
 * Builds each case of the service client's error with its fixed or given message, and keeps the
 * extra payload of two cases: a server code for serverError and the whole HTTP answer for
 * httpError. fromError maps any caught exception onto one case, and fromGraphQLErrors folds a list
 * of messages into a single graphQL error. Equality compares kind, message, code and answer
 * together.
 */
#include "Api/Core/APIError.h"

#include "Api/Core/Cancellation.h"

namespace tarnvik::api {

// serverCode defaults to 0, so only serverError passes a code of its own.
APIError::APIError(Kind kind, QString message, qint64 serverCode)
    : KindedError(kind, std::move(message)), m_serverCode(serverCode)
{
}

APIError APIError::httpError(HTTPResponse response)
{
    // The message names the status code only; a 503 answer gives "The server returned an error
    // (503).". Headers and body are kept in m_httpResponse.
    APIError error(
        Kind::httpError, QStringLiteral("The server returned an error (%1).").arg(response.statusCode));
    error.m_httpResponse = std::move(response);
    return error;
}

APIError APIError::serverError(qint64 code, QString message)
{
    return APIError(Kind::serverError, std::move(message), code);
}

APIError APIError::graphQL(QString message)
{
    return APIError(Kind::graphQL, std::move(message));
}

APIError APIError::other(QString message)
{
    return APIError(Kind::other, std::move(message));
}

APIError APIError::emptyBody()
{
    return APIError(Kind::emptyBody, QStringLiteral("No data provided in response."));
}

APIError APIError::networkError()
{
    return APIError(Kind::networkError, QStringLiteral("A network error ocurred."));
}

APIError APIError::invalidResponse()
{
    return APIError(Kind::invalidResponse, QStringLiteral("Couldn't parse response from server."));
}

APIError APIError::mutationError()
{
    return APIError(Kind::mutationError, QStringLiteral("The operation could not be completed."));
}

APIError APIError::notFound()
{
    return APIError(Kind::notFound,
        QStringLiteral(
            "That item could not be found. It's possible it doesn't exist or you don't have access."));
}

APIError APIError::unauthorized()
{
    return APIError(
        Kind::unauthorized, QStringLiteral("This session is no longer valid, you need to sign in again."));
}

APIError APIError::cancelled()
{
    return APIError(Kind::cancelled, QStringLiteral("The request was cancelled."));
}

APIError APIError::fromError(const std::exception& error)
{
    // An APIError is returned as it is, keeping its kind and payloads; a CancellationError becomes
    // cancelled; anything else becomes other with its description.
    if (const auto* apiError = dynamic_cast<const APIError*>(&error))
        return *apiError;
    if (dynamic_cast<const CancellationError*>(&error))
        return cancelled();
    return other(util::describe(error));
}

APIError APIError::fromGraphQLErrors(const QStringList& messages)
{
    // Zero messages also take the second branch, which gives the heading and a trailing line break
    // with nothing after it.
    if (messages.size() == 1)
        return graphQL(messages.first());
    return graphQL(QStringLiteral("Multiple errors occurred:\n") + messages.join(u'\n'));
}

bool operator==(const APIError& a, const APIError& b)
{
    // The payload-free cases have fixed messages, so kind, message, code and answer compare every payload.
    return a.kind() == b.kind() && a.message() == b.message() && a.m_serverCode == b.m_serverCode
        && a.m_httpResponse == b.m_httpResponse;
}

} // namespace tarnvik::api
