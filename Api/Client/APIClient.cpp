/*
 * Builds the client's token provider and request chain, and routes their authorization events to
 * the delegate. run() is the one send path: it logs, times and maps each operation's GraphQL
 * result. The constructor connects the provider's tokenRefreshed and tokenRefreshRejected signals
 * to private handlers. It also gives the chain a callback for unauthorized responses. Each handler
 * reaches the delegate only when one is set.
 */
#include "Api/Client/APIClient.h"

#include "Api/Client/Benchmark.h"
#include "Api/Client/RequestChain.h"
#include "Api/Core/Logging.h"
#include "Api/OAuth/TokenProvider.h"

#include <QPointer>

namespace tarnvik::api {

// Members are initialized in the header's declaration order, so m_oauthToken copies the token
// before the provider's initializer moves it; reordering those fields would leave m_oauthToken
// moved-from.
APIClient::APIClient(QUrl endpointUrl, OAuthToken oauthToken, OAuthConfig oauthConfig, QString userAgent)
    : m_endpointUrl(std::move(endpointUrl)), m_oauthToken(oauthToken), m_userAgent(std::move(userAgent)),
      m_tokenProvider(
          std::make_shared<TokenProvider>(std::move(oauthToken), OAuthClient(std::move(oauthConfig))))
{
    connect(m_tokenProvider.get(), &TokenProvider::tokenRefreshed, this,
        &APIClient::tokenProviderDidRefreshToken);
    connect(m_tokenProvider.get(), &TokenProvider::tokenRefreshRejected, this,
        &APIClient::tokenProviderDidFailToRefreshToken);
    // The chain is shared and can outlive the client, so the callback holds a QPointer and calls
    // back only while the client still exists.
    m_requestChain =
        std::make_shared<RequestChain>(m_endpointUrl, m_userAgent, m_tokenProvider, [self = QPointer(this)] {
            if (self)
                self->interceptorProviderDidReceiveUnauthorizedResponse();
        });
}

APIClient::~APIClient() = default;

QCoro::Task<QJsonObject> APIClient::run(const Operation& operation, Cancellation cancellation)
{
    const QString printed = operation.debugDescription();
    logger().debug(printed
        + (operation.operationType() == OperationType::query ? QStringLiteral(" fetching async...")
                                                             : QStringLiteral(" executing...")));
    const Benchmark benchmark;
    // A local copy of the shared pointer keeps the chain alive across the co_await, so a request
    // still ends if the client is destroyed meanwhile.
    const std::shared_ptr<RequestChain> chain = m_requestChain;
    GraphQLResult result;
    try {
        QJsonObject body = operation.requestBody();
        result = co_await chain->send(std::move(body), operation.operationType());
    } catch (const std::exception& error) {
        // The time is logged on the failure path too, before the error line, and the exception is
        // rethrown mapped to an APIError.
        logger().debug(printed + QStringLiteral(" executed in ") + benchmark.elapsedSeconds());
        logger().error(printed + QStringLiteral(" failed with error: ") + util::describe(error));
        throw APIError::fromError(error);
    }
    logger().debug(printed + QStringLiteral(" executed in ") + benchmark.elapsedSeconds());
    if (result.data) {
        // GraphQL errors that come with data do not fail the operation.
        cancellation.check();
        co_return *result.data;
    }
    // No data but error messages: the messages are joined into the log and carried by the thrown
    // GraphQL error.
    if (!result.errorMessages.isEmpty()) {
        logger().error(
            printed + QStringLiteral(" failed with errors: [") + result.errorMessages.join(u", ") + u']');
        throw APIError::fromGraphQLErrors(result.errorMessages);
    }
    logger().error(printed + QStringLiteral(" failed with no error or result!"));
    throw APIError::invalidResponse();
}

// Logs and returns rather than throws, so converting() can throw the result from its catch block.
APIError APIClient::unreadableResponse(const Operation& operation, const std::exception& error)
{
    logger().error(operation.debugDescription() + QStringLiteral(" returned a response that cannot be read: ")
        + util::describe(error));
    return APIError::invalidResponse();
}

void APIClient::tokenProviderDidRefreshToken(const OAuthToken& token)
{
    logger().debug(QStringLiteral("token provider refreshed token, notifying delegate to update"));
    if (m_delegate)
        m_delegate->apiClientDidRefreshToken(token);
}

void APIClient::tokenProviderDidFailToRefreshToken()
{
    logger().error(
        QStringLiteral("token provider failed to refresh token, notifying delegate to re-authenticate"));
    if (m_delegate)
        m_delegate->apiClientDidBecomeUnauthorized();
}

void APIClient::interceptorProviderDidReceiveUnauthorizedResponse()
{
    if (m_delegate)
        m_delegate->apiClientDidBecomeUnauthorized();
}

} // namespace tarnvik::api
