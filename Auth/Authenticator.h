#pragma once

#include "Auth/OAuthConfig.h"
#include "Auth/Stage.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarnvik::auth {

class Session;

// One sign-in: the web page where the user signs in, and the exchange of the redirect that comes
// back for a new Session. The PKCE verifier of the page and of the exchange belong to one object.
class Authenticator {
public:
    virtual ~Authenticator();

    // The sign-in page: the configuration's "/oauth/channels" with client, redirect URI, scopes and
    // the PKCE challenge as query items.
    virtual QUrl authorizationUrl() const = 0;
    // The scheme the sign-in page redirects back to ("tarnvik").
    virtual QString authorizationRedirectUriScheme() const = 0;
    // Exchanges the code of the redirect for a token and fetches viewer and channel; stores nothing.
    // Throws the service client's error.
    virtual QCoro::Task<std::shared_ptr<Session>> authenticate(QUrl callbackUrl) = 0;
};

// Makes the authenticator of one sign-in.
using AuthenticatorFactory =
    std::function<std::unique_ptr<Authenticator>(const Stage&, const QString& userAgent, const OAuthConfig&)>;

} // namespace tarnvik::auth
