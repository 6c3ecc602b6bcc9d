#pragma once

#include "Api/OAuth/OAuthClient.h"
#include "Auth/Authenticator.h"

namespace tarnvik::auth {

// A sign-in with the Tarnvik service: the sign-in page with a PKCE challenge, then the exchange of
// the redirect's code for a token and the viewer and channel of the new session.
class ServiceAuthenticator final : public Authenticator {
public:
    ServiceAuthenticator(Stage stage, QString userAgent, api::OAuthConfig oauthConfig);

    // Each read begins a new sign-in: a new OAuth client with a PKCE verifier of its own, which the
    // exchange that follows uses. So every press of "Get started" has its own verifier, and a page
    // opened earlier cannot complete a later sign-in.
    QUrl authorizationUrl() const override;
    QString authorizationRedirectUriScheme() const override;
    // Stores nothing. Throws AuthError in words: no code in the redirect, the code refused, the service
    // unreachable or failing. The token of a sign-in whose viewer cannot be read is revoked again.
    QCoro::Task<std::shared_ptr<Session>> authenticate(QUrl callbackUrl) override;

    static AuthenticatorFactory factory();

private:
    Stage m_stage;
    QString m_userAgent;
    api::OAuthConfig m_oauthConfig;
    // Replaced by each read of the sign-in page.
    mutable api::OAuthClient m_oauthClient;
};

} // namespace tarnvik::auth
