/*
 * Derives every OAuth URL of one client by appending a fixed path to the configured base URL, and
 * forms the scope text and the redirect URI.
 */
#include "Api/OAuth/OAuthConfig.h"

namespace tarnvik::api {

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

QUrl appendingPath(const QUrl& base, QStringView path)
{
    // Slashes are trimmed on both sides before exactly one is put between them: base path "/api/"
    // with "/oauth/token" gives "/api/oauth/token", and an empty base path gives "/oauth/token".
    QString joined = base.path();
    while (joined.endsWith(u'/'))
        joined.chop(1);
    while (path.startsWith(u'/'))
        path = path.mid(1);
    QUrl result = base;
    result.setPath(joined + u'/' + path.toString());
    return result;
}

} // namespace tarnvik::api
