/*
 * Builds the OAuth authorization-code sign-in URL with a PKCE S256 challenge, but cannot finish a
 * sign-in: the code exchange always throws AuthError::unavailable. The challenge is computed once,
 * at construction, from a fresh random verifier and reused by every authorizationUrl() call; the
 * factory makes a new authenticator, and so a new challenge, on each call.
 */
#include "Auth/UnavailableAuthenticator.h"

#include "Auth/AuthError.h"

#include <QCryptographicHash>
#include <QUrlQuery>
#include <QUuid>

namespace tarnvik::auth {

namespace {

// RFC 7636 "S256": base64url of the SHA-256 of the verifier, without padding.
QString codeChallenge(const QString& verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    // The 32-byte SHA-256 digest gives 43 characters once the padding is left off.
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString newCodeVerifier()
{
    // Two uppercase UUIDs of 36 characters give a 72-character verifier of letters, digits and
    // hyphens, within the length and character set RFC 7636 allows.
    const auto uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    return uuid() + uuid();
}

} // namespace

UnavailableAuthenticator::UnavailableAuthenticator(OAuthConfig oauthConfig)
    : m_oauthConfig(std::move(oauthConfig)), m_codeChallenge(codeChallenge(newCodeVerifier()))
{
}

QUrl UnavailableAuthenticator::authorizationUrl() const
{
    QUrl url = m_oauthConfig.authorizationUrl();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), m_oauthConfig.clientID);
    query.addQueryItem(QStringLiteral("redirect_uri"), m_oauthConfig.redirectURI());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), m_oauthConfig.scope());
    query.addQueryItem(QStringLiteral("code_challenge"), m_codeChallenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    // setQuery replaces any query the authorization URL already carried.
    url.setQuery(query);
    return url;
}

QString UnavailableAuthenticator::authorizationRedirectUriScheme() const
{
    return m_oauthConfig.redirectURIScheme;
}

QCoro::Task<std::shared_ptr<Session>> UnavailableAuthenticator::authenticate(QUrl)
{
    // The callback URL is not looked at; every call fails the same way.
    throw AuthError::unavailable(
        QStringLiteral("exchanging the sign-in code needs the Tarnvik service client, "
                       "which this build does not have yet"));
    co_return std::shared_ptr<Session>();
}

AuthenticatorFactory UnavailableAuthenticator::factory()
{
    return
        [](const Stage&, const QString&, const OAuthConfig& oauthConfig) -> std::unique_ptr<Authenticator> {
            return std::make_unique<UnavailableAuthenticator>(oauthConfig);
        };
}

} // namespace tarnvik::auth
