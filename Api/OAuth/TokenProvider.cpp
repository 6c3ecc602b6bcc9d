#include "Api/OAuth/TokenProvider.h"

#include "Api/Core/APIError.h"
#include "Api/Core/Logging.h"
#include "Util/MainThread.h"

#include <QCoroSignal>
#include <QPointer>

namespace tarnvik::api {

TokenProvider::TokenProvider(OAuthToken token, OAuthClient oauthClient)
    : m_oauthToken(std::move(token)), m_oauthClient(std::move(oauthClient))
{
}

void TokenProvider::refreshToken()
{
    if (m_state != State::idle)
        return;
    logger().debug(QStringLiteral("Starting token refresh..."));
    m_state = State::refreshing;
    refresh();
}

QCoro::Task<> TokenProvider::waitForRefresh()
{
    // Those who wait keep the provider, as the refresh does.
    const std::shared_ptr<TokenProvider> keepAlive = shared_from_this();
    if (m_state == State::refreshing)
        co_await qCoro(this, &TokenProvider::refreshEnded);
    if (m_state == State::rejected)
        throw APIError::cancelled();
}

QCoro::Task<> TokenProvider::refresh()
{
    const std::shared_ptr<TokenProvider> keepAlive = shared_from_this();
    const QPointer<TokenProvider> self(this);
    try {
        const OAuthToken token = co_await m_oauthClient.refreshToken(m_oauthToken);
        logger().debug(QStringLiteral("token successfully refreshed!"));
        // Stored before anyone waiting resumes, so that every retry carries the new token.
        m_oauthToken = token;
        m_state = State::idle;
        util::dispatchToMain([self, token] {
            if (self)
                emit self->tokenRefreshed(token);
        });
    } catch (const APIError& error) {
        if (error.kind() == APIErrorKind::httpError && error.httpResponse()->isClientError()) {
            m_state = State::rejected;
            logger().error(QStringLiteral("token refresh failed: httpError(%1)")
                               .arg(error.httpResponse()->description()));
            util::dispatchToMain([self] {
                if (self)
                    emit self->tokenRefreshRejected();
            });
        } else {
            m_state = State::idle;
        }
    } catch (const std::exception&) {
        // A reply that is no token: the old token is kept, and the next rejection tries again.
        m_state = State::idle;
    }
    emit refreshEnded();
}

} // namespace tarnvik::api
