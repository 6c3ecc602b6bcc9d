/*
 * Sends one GraphQL operation as a JSON POST and loops over passes until it has a parsed answer or
 * a definite failure. Each pass reads the token provider's current access token, builds the
 * request and awaits the network outcome. That outcome decides whether to pass again, refresh the
 * token, return the parsed result or throw an APIError. A token replaced by someone else while
 * this pass was in flight is detected by comparing it with the token that was sent.
 */
#include "Api/Client/RequestChain.h"

#include "Api/Core/APIError.h"
#include "Api/Http/NetworkExchange.h"
#include "Api/OAuth/TokenProvider.h"

#include <QJsonDocument>

namespace tarnvik::api {

RequestChain::RequestChain(QUrl endpointUrl, QString userAgent, std::shared_ptr<TokenProvider> tokenProvider,
    std::function<void()> reportUnauthorized)
    : m_endpointUrl(std::move(endpointUrl)), m_userAgent(std::move(userAgent)),
      m_tokenProvider(std::move(tokenProvider)), m_reportUnauthorized(std::move(reportUnauthorized))
{
}

void RequestChain::reportUnauthorized() const
{
    if (m_reportUnauthorized)
        m_reportUnauthorized();
}

QCoro::Task<GraphQLResult> RequestChain::send(QJsonObject body, OperationType operationType)
{
    // Holding a shared pointer to itself keeps the chain alive across the suspensions below. It
    // requires the chain to be owned by a shared_ptr before send is called.
    const std::shared_ptr<RequestChain> keepAlive = shared_from_this();
    // The body is serialised once, outside the loop, so every pass sends the same bytes.
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Passes count from one: with maximumPasses at 3, passes 1 to 3 send and the check on pass 4
    // throws networkError. Passes after a token refresh count too.
    for (int pass = 1;; ++pass) {
        if (pass > maximumPasses)
            throw APIError::networkError();

        // The token is read fresh on each pass so a refreshed one is used. This copy is kept for
        // comparison after a rejection.
        const QString sentToken = m_tokenProvider->oauthToken().accessToken;
        QNetworkRequest request = serviceRequest(m_endpointUrl);
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Tarnvik-GraphQL-Schema", "application");
        request.setRawHeader("User-Agent", m_userAgent.toUtf8());
        request.setRawHeader("Authorization", "Bearer " + sentToken.toUtf8());
        QNetworkReply* reply = postOnce(request, payload);
        const NetworkOutcome outcome = co_await finished(reply);

        if (!outcome.response) {
            // A query is retried on any transport failure. A mutation is retried only when it
            // never reached the server, so one that may already have run is not repeated.
            if (operationType == OperationType::query || outcome.neverReachedServer())
                continue;
            throw APIError::networkError();
        }
        const HTTPResponse& response = *outcome.response;

        if (response.isTokenExpired()) {
            // The token changed while this request was in flight, so the loop passes again with
            // the new token and starts no refresh.
            if (m_tokenProvider->oauthToken().accessToken != sentToken)
                continue;
            if (!m_tokenProvider->isRefreshable()) {
                reportUnauthorized();
                throw APIError::cancelled();
            }
            // Starts a refresh and awaits it. An APIError from the refresh reports the session
            // unauthorized and ends as cancelled.
            m_tokenProvider->refreshToken();
            try {
                co_await m_tokenProvider->waitForRefresh();
            } catch (const APIError&) {
                reportUnauthorized();
                throw APIError::cancelled();
            }
            continue;
        }

        // Any JSON object body is returned whatever the status, so GraphQL errors in a 4xx or 5xx
        // answer reach the caller as errorMessages.
        if (std::optional<GraphQLResult> result = GraphQLResult::parse(response.body))
            co_return std::move(*result);
        if (response.isSuccessful())
            throw APIError::other(
                QStringLiteral("The data couldn't be read because it isn't in the correct format."));
        // A 401 that is not an expired token is treated as a lost session.
        if (response.statusCode == 401) {
            reportUnauthorized();
            throw APIError::cancelled();
        }
        throw APIError::httpError(response);
    }
}

} // namespace tarnvik::api
