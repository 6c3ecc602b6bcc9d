#pragma once

#include "Api/OAuth/OAuthClient.h"
#include "Api/OAuth/OAuthToken.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace tarnvik::api {

// Holds the OAuth token that one API client sends, and refreshes it when the service rejects it. However
// many requests are rejected together, one refresh request goes to the service; they all wait for it
// and then retry. When the service rejects the refresh itself (a status from 400 to 499), the provider
// stops refreshing for good: every wait, then and later, fails with APIError::cancelled.
//
// Main thread only: its state (token, refresh under way, refreshable) is read and written there, by the
// requests and by the refresh, so it needs no lock. Made with std::make_shared; a refresh under way
// keeps the provider alive until it ends.
class TokenProvider : public QObject, public std::enable_shared_from_this<TokenProvider> {
    Q_OBJECT

public:
    TokenProvider(OAuthToken token, OAuthClient oauthClient);

    // The token sent with every request; replaced by each successful refresh.
    const OAuthToken& oauthToken() const { return m_oauthToken; }
    // False once the service has rejected a refresh; never true again.
    bool isRefreshable() const { return m_state != State::rejected; }
    bool isRefreshing() const { return m_state == State::refreshing; }

    // Starts a refresh unless one runs or the service has rejected one; returns at once.
    void refreshToken();
    // Waits for the refresh under way (at once when none runs). Throws APIError::cancelled when the
    // service has rejected a refresh. A refresh that failed otherwise (network, server error) keeps the
    // old token and ends the wait normally.
    QCoro::Task<> waitForRefresh();

signals:
    // After a refresh succeeded, with the new token, which oauthToken() already gives. Queued on the
    // main loop, in the order the refreshes ended.
    void tokenRefreshed(const tarnvik::api::OAuthToken& token);
    // After the service rejected a refresh. Queued on the main loop.
    void tokenRefreshRejected();
    // A refresh ended, whatever its outcome; the waiters resume.
    void refreshEnded();

private:
    enum class State { idle = 1, refreshing, rejected };

    QCoro::Task<> refresh();

    OAuthToken m_oauthToken;
    OAuthClient m_oauthClient;
    State m_state = State::idle;
};

} // namespace tarnvik::api
