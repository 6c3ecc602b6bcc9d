#include "Api/Core/APIError.h"

namespace tarnvik::api {

APIError::APIError(Kind kind, QString message, qint64 serverCode)
    : KindedError(kind, std::move(message)), m_serverCode(serverCode)
{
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

bool operator==(const APIError& a, const APIError& b)
{
    // The payload-free cases have fixed messages, so kind, message and code compare every payload.
    return a.kind() == b.kind() && a.message() == b.message() && a.m_serverCode == b.m_serverCode;
}

} // namespace tarnvik::api
