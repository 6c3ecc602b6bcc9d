#include "Api/OAuth/OAuthClient.h"

#include "Api/Core/Logging.h"
#include "Api/Http/NetworkExchange.h"
#include "Api/OAuth/FormBody.h"
#include "Api/OAuth/OAuthClientError.h"
#include "Util/Redaction.h"
#include "Util/UrlExtensions.h"

#include <QUrlQuery>

namespace tarnvik::api {

namespace {

QNetworkRequest formRequest(const QUrl& url)
{
    QNetworkRequest request = serviceRequest(url);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

// The client's credentials, which every token request carries.
QMap<QString, QString> clientParameters(const OAuthConfig& config)
{
    QMap<QString, QString> parameters;
    parameters.insert(QStringLiteral("client_id"), config.clientID);
    parameters.insert(QStringLiteral("client_secret"), config.clientSecret);
    return parameters;
}

} // namespace

OAuthClientError OAuthClientError::invalidRedirectUrl()
{
    return OAuthClientError(OAuthClientErrorKind::invalidRedirectUrl,
        QStringLiteral("The sign-in page sent back no authorization code."));
}

OAuthClient::OAuthClient(OAuthConfig config)
    : m_config(std::move(config)), m_verifier(OAuthCodeVerifier::make())
{
}

QUrl OAuthClient::authorizationURL() const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), m_config.clientID);
    query.addQueryItem(QStringLiteral("redirect_uri"), m_config.redirectURI());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), m_config.scope());
    query.addQueryItem(QStringLiteral("code_challenge"), m_verifier.codeChallenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), m_verifier.codeChallengeMethod);
    QUrl url = m_config.authorizationUrl();
    url.setQuery(query);
    return url;
}

QCoro::Task<OAuthToken> OAuthClient::authenticate(QUrl redirectUrl) const
{
    // The redirect and its code are secrets: the log shows where they came, never what they hold.
    logger().debug(QStringLiteral("Received redirect_uri response url: ") + util::redacted(redirectUrl));
    const std::optional<QString> code = util::queryItem(redirectUrl, u"code");
    if (!code)
        throw OAuthClientError::invalidRedirectUrl();
    logger().debug(QStringLiteral("Found code in redirect_uri: ") + util::redactedText);
    QMap<QString, QString> parameters = clientParameters(m_config);
    parameters.insert(QStringLiteral("code"), *code);
    parameters.insert(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    parameters.insert(QStringLiteral("redirect_uri"), m_config.redirectURI());
    parameters.insert(QStringLiteral("code_verifier"), m_verifier.codeVerifier);
    const OAuthToken token = co_await requestToken(m_config, parameters);
    logger().debug(QStringLiteral("Successfully authenticated and got token: ") + token.description());
    co_return token;
}

QCoro::Task<OAuthToken> OAuthClient::refreshToken(OAuthToken token) const
{
    QMap<QString, QString> parameters = clientParameters(m_config);
    parameters.insert(QStringLiteral("refresh_token"), token.refreshToken);
    parameters.insert(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    return requestToken(m_config, parameters);
}

QCoro::Task<OAuthToken> OAuthClient::requestToken(OAuthConfig config, QMap<QString, QString> parameters)
{
    QNetworkReply* reply = postOnce(formRequest(config.tokenUrl()), formBody(parameters));
    const NetworkOutcome outcome = co_await finished(reply);
    if (!outcome.response)
        throw outcome.transportError();
    if (!outcome.response->isSuccessful())
        throw APIError::httpError(*outcome.response);
    co_return OAuthToken::fromTokenResponse(outcome.response->body);
}

QCoro::Task<> OAuthClient::destroyToken(OAuthToken token) const
{
    QNetworkRequest request = formRequest(m_config.revokeTokenUrl());
    request.setRawHeader(
        "Authorization", "Basic " + (m_config.clientID + u':' + m_config.clientSecret).toUtf8().toBase64());
    QMap<QString, QString> parameters;
    parameters.insert(QStringLiteral("token"), token.accessToken);
    QNetworkReply* reply = postOnce(request, formBody(parameters));
    const NetworkOutcome outcome = co_await finished(reply);
    if (!outcome.response)
        throw outcome.transportError();
    logger().debug(QStringLiteral("token revoked: %1").arg(outcome.response->statusCode));
    // The service did not confirm the revocation; the caller signs out all the same.
    if (!outcome.response->isSuccessful())
        logger().error(QStringLiteral("revoking the token: the service answered %1, so it may still be valid")
                           .arg(outcome.response->statusCode));
}

} // namespace tarnvik::api
