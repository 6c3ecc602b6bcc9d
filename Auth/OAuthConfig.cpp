/*
 * Derives the OAuth endpoint URLs from the base url, joins the scopes with single spaces, and
 * builds the redirect URI.
 */
#include "Auth/OAuthConfig.h"

#include "Auth/Stage.h"

namespace tarnvik::auth {

QUrl OAuthConfig::authorizationUrl() const
{
    return appendingPath(url, u"oauth/channels");
}

QUrl OAuthConfig::authorizeUrl() const
{
    return appendingPath(url, u"oauth/authorize");
}

QUrl OAuthConfig::tokenUrl() const
{
    return appendingPath(url, u"oauth/token");
}

QUrl OAuthConfig::revokeTokenUrl() const
{
    return appendingPath(url, u"oauth/revoke");
}

QString OAuthConfig::scope() const
{
    return scopes.join(u' ');
}

QString OAuthConfig::redirectURI() const
{
    QString uri = redirectURIScheme;
    if (!uri.endsWith(u':'))
        uri += u':';
    return uri + QLatin1StringView("//auth");
}

} // namespace tarnvik::auth
