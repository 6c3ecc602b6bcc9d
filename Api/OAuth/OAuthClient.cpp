/*
 * Runs the OAuth flow against the service: it builds the sign-in page's URL from the configuration
 * and this client's PKCE verifier, exchanges the redirect's code for a token, refreshes and
 * revokes tokens, and trades an old bearer token for a new grant. Code exchange and refresh both
 * end in requestToken, which posts a form body with the client's credentials to the token URL and
 * reads the reply as a token. The verifier is made once per client, so a sign-in page's code must
 * be exchanged by the client, or a copy of it, that built that page's URL.
 */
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
    // Token and revocation requests both go through here, so their bodies are always declared as
    // form-encoded.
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

OAuthClientError OAuthClientError::migrationError()
{
    return OAuthClientError(OAuthClientErrorKind::migrationError,
        QStringLiteral("The Tarnvik service did not move the old sign-in to a new one."));
}

// The verifier is made once here, so every authorizationURL of this client carries the same
// challenge.
OAuthClient::OAuthClient(OAuthConfig config)
    : m_config(std::move(config)), m_verifier(OAuthCodeVerifier::make())
{
}

QUrl OAuthClient::authorizationURL() const
{
    QUrl url = m_config.authorizationUrl();
    url.setQuery(authorizationQuery());
    return url;
}

QUrlQuery OAuthClient::authorizationQuery() const
{
    // The order matters: migrateToken puts "channel" in front of these items and keeps the rest as
    // they are.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), m_config.clientID);
    query.addQueryItem(QStringLiteral("redirect_uri"), m_config.redirectURI());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), m_config.scope());
    query.addQueryItem(QStringLiteral("code_challenge"), m_verifier.codeChallenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), m_verifier.codeChallengeMethod);
    return query;
}

// The URL is taken by value: a coroutine keeps its parameters in its own frame, so the caller's
// URL may go away while the exchange waits.
QCoro::Task<OAuthToken> OAuthClient::authenticate(QUrl redirectUrl) const
{
    // The redirect and its code are secrets: the log shows where they came, never what they hold.
    logger().debug(QStringLiteral("Received redirect_uri response url: ") + util::redacted(redirectUrl));
    const std::optional<QString> code = util::queryItem(redirectUrl, u"code");
    // A redirect without a "code" item, such as one carrying only an error, fails here before
    // anything is sent.
    if (!code)
        throw OAuthClientError::invalidRedirectUrl();
    logger().debug(QStringLiteral("Found code in redirect_uri: ") + util::redactedText);
    QMap<QString, QString> parameters = clientParameters(m_config);
    parameters.insert(QStringLiteral("code"), *code);
    parameters.insert(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    // redirect_uri and code_verifier must match what the sign-in page carried; both come from this
    // client's configuration and verifier.
    parameters.insert(QStringLiteral("redirect_uri"), m_config.redirectURI());
    parameters.insert(QStringLiteral("code_verifier"), m_verifier.codeVerifier);
    const OAuthToken token = co_await requestToken(m_config, parameters);
    logger().debug(QStringLiteral("Successfully authenticated and got token: ") + token.description());
    co_return token;
}

QCoro::Task<OAuthToken> OAuthClient::migrateToken(QString oldToken, QString channel) const
{
    QUrlQuery query = authorizationQuery();
    QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // The result is "channel" first, then client_id, redirect_uri, response_type, scope,
    // code_challenge and code_challenge_method.
    items.prepend({QStringLiteral("channel"), channel});
    query.setQueryItems(items);
    QUrl url = m_config.authorizeUrl();
    url.setQuery(query);
    QNetworkRequest request = serviceRequest(url);
    request.setRawHeader("Authorization", "Bearer " + oldToken.toUtf8());
    const NetworkOutcome outcome = co_await finished(networkAccessManager().get(request));
    if (!outcome.response)
        throw outcome.transportError();
    const HTTPResponse& response = *outcome.response;
    const QUrl location(response.headers.value(QStringLiteral("Location")), QUrl::StrictMode);
    // Only a 3xx whose Location has the configured redirect scheme counts, for example a 302 to
    // the redirect URI carrying a code; a 200 or a redirect to a web page falls through to the
    // failure below.
    if (response.statusCode >= 300 && response.statusCode < 400
        && location.scheme() == m_config.redirectURIScheme)
        co_return co_await authenticate(location);
    QStringList fields;
    // The Location value is redacted as a URL and every other field through redactedHeader before
    // any of it is logged.
    for (auto field = response.headers.begin(); field != response.headers.end(); ++field)
        fields.append(field.key() + QStringLiteral(": ")
            + (field.key().compare(u"Location", Qt::CaseInsensitive) == 0
                    ? util::redacted(QUrl(field.value()))
                    : util::redactedHeader(field.key(), field.value())));
    logger().debug(QStringLiteral("token migration response: %1 {%2}")
                       .arg(response.statusCode)
                       .arg(fields.join(QStringLiteral(", "))));
    throw OAuthClientError::migrationError();
}

QCoro::Task<OAuthToken> OAuthClient::refreshToken(OAuthToken token) const
{
    // Returns requestToken's task without awaiting it; requestToken is static and takes its own
    // copy of the configuration, so the task never refers back to this client.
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
    // A non-2xx answer is thrown as httpError with its response; a 2xx body is then read as a
    // token, which throws if it is not one.
    if (!outcome.response->isSuccessful())
        throw APIError::httpError(*outcome.response);
    co_return OAuthToken::fromTokenResponse(outcome.response->body);
}

QCoro::Task<> OAuthClient::destroyToken(OAuthToken token) const
{
    QNetworkRequest request = formRequest(m_config.revokeTokenUrl());
    // Revocation authenticates with Basic credentials, "clientID:clientSecret" in Base64, instead
    // of carrying them in the body.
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
