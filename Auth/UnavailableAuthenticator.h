#pragma once

#include "Auth/Authenticator.h"

namespace tarnvik::auth {

// Stands in for the service client's authenticator until the build has one: it opens the real
// sign-in page (with a PKCE challenge of its own), and fails the code exchange with a readable
// "unavailable: …" error.
class UnavailableAuthenticator final : public Authenticator {
public:
    explicit UnavailableAuthenticator(OAuthConfig oauthConfig);

    QUrl authorizationUrl() const override;
    QString authorizationRedirectUriScheme() const override;
    QCoro::Task<std::shared_ptr<Session>> authenticate(QUrl callbackUrl) override;

    static AuthenticatorFactory factory();

private:
    OAuthConfig m_oauthConfig;
    QString m_codeChallenge;
};

} // namespace tarnvik::auth
