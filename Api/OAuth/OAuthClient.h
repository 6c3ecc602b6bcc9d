#pragma once

#include "Api/OAuth/OAuthCodeVerifier.h"
#include "Api/OAuth/OAuthConfig.h"
#include "Api/OAuth/OAuthToken.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QUrl>
#include <QUrlQuery>

namespace tarnvik::api {

// The service's OAuth 2.0 authorization-code flow with PKCE: the sign-in page, the exchange of the
// code that comes back on the redirect URI, refresh and revocation. It holds no token; its callers do.
// Each client makes its own PKCE verifier, so the page and the exchange of one sign-in come from one
// client. A value: copies share configuration and verifier. Main thread only.
class OAuthClient {
public:
    explicit OAuthClient(OAuthConfig config);

    const OAuthConfig& config() const { return m_config; }
    const OAuthCodeVerifier& verifier() const { return m_verifier; }

    // The sign-in page: "/oauth/channels" with client_id, redirect_uri, response_type "code", scope,
    // code_challenge and code_challenge_method, in this order.
    QUrl authorizationURL() const;

    // Exchanges the redirect's "code" for a token. Throws OAuthClientError (no code; nothing is sent),
    // APIError (httpError for a status outside 200-299, the transport failure in words, invalidResponse
    // for an answer that is no token) or util::DecodingError for a 2xx answer that is no complete token.
    QCoro::Task<OAuthToken> authenticate(QUrl redirectUrl) const;
    // The refresh grant with the token's refresh token; the new token as the service sends it. Throws as
    // authenticate().
    QCoro::Task<OAuthToken> refreshToken(OAuthToken token) const;
    // Revokes the token's access token, authenticated as the client. Any answer counts as done: its
    // status is logged, a status outside 200-299 as an error. Throws the transport failure only.
    QCoro::Task<> destroyToken(OAuthToken token) const;
    // Trades an old bearer token of the channel for a new grant: "/oauth/authorize" with "channel" and the
    // sign-in page's items, sent with the old token, is to answer with a redirect to the redirect URI,
    // whose code is then exchanged as authenticate() does. The redirect is read, never followed: the old
    // token goes nowhere else. Throws OAuthClientError (migrationError) for any other answer (logged
    // with its status and its header fields, credentials and codes redacted), the transport failure, or
    // what the exchange throws.
    QCoro::Task<OAuthToken> migrateToken(QString oldToken, QString channel) const;

private:
    // The sign-in page's query items, in their order.
    QUrlQuery authorizationQuery() const;
    static QCoro::Task<OAuthToken> requestToken(OAuthConfig config, QMap<QString, QString> parameters);

    OAuthConfig m_config;
    OAuthCodeVerifier m_verifier;
};

} // namespace tarnvik::api
