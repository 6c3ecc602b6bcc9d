/*
 * Runs one sign-in against the service. authorizationUrl() makes a fresh OAuth client, and
 * authenticate() copies that client, stage, user agent and config before its first wait. It
 * exchanges the redirect's code for a token, fetches viewer and channel with a temporary API
 * client, and returns a new ServiceSession. Each failure is logged with its own text and turned
 * into a worded AuthError by signInError(); a token whose viewer cannot be read is revoked first.
 */
#include "Auth/ServiceAuthenticator.h"

#include "Api/Client/APIClient.h"
#include "Api/Core/APIError.h"
#include "Api/OAuth/OAuthClientError.h"
#include "Auth/AuthError.h"
#include "Auth/Logging.h"
#include "Auth/ServiceSession.h"

namespace tarnvik::auth {

namespace {

// What went wrong, in words for the person signing in; the cause's own text stays in the log.
AuthError signInError(const std::exception& cause)
{
    // Checked in order: an OAuth client error means the redirect carried no code; an HTTP
    // client-error response means the service refused; any other APIError keeps its message;
    // anything else is an unreadable answer.
    if (dynamic_cast<const api::OAuthClientError*>(&cause))
        return AuthError(AuthErrorKind::noAuthorizationCode,
            QStringLiteral("The sign-in page did not send back a sign-in code. Please sign in again."));
    if (const auto* error = dynamic_cast<const api::APIError*>(&cause)) {
        if (error->kind() == api::APIErrorKind::httpError && error->httpResponse()->isClientError())
            return AuthError(AuthErrorKind::signInRefused,
                QStringLiteral("Tarnvik did not accept this sign-in. Please sign in again."));
        return AuthError(
            AuthErrorKind::signInFailed, QStringLiteral("Couldn't sign in to Tarnvik: ") + error->message());
    }
    return AuthError(AuthErrorKind::signInFailed,
        QStringLiteral("Couldn't sign in to Tarnvik: its answer could not be read. Please try again later."));
}

} // namespace

// m_oauthConfig is declared before m_oauthClient, so it is copied from the parameter before the
// parameter is moved into the client.
ServiceAuthenticator::ServiceAuthenticator(Stage stage, QString userAgent, api::OAuthConfig oauthConfig)
    : m_stage(std::move(stage)), m_userAgent(std::move(userAgent)), m_oauthConfig(oauthConfig),
      m_oauthClient(std::move(oauthConfig))
{
}

QUrl ServiceAuthenticator::authorizationUrl() const
{
    // mutable lets this const read replace the client, and with it the PKCE verifier that the next
    // authenticate() will use.
    m_oauthClient = api::OAuthClient(m_oauthConfig);
    return m_oauthClient.authorizationURL();
}

QString ServiceAuthenticator::authorizationRedirectUriScheme() const
{
    return m_oauthConfig.redirectURIScheme;
}

QCoro::Task<std::shared_ptr<Session>> ServiceAuthenticator::authenticate(QUrl callbackUrl)
{
    // This sign-in's client, also if the page is opened again while the exchange runs.
    const api::OAuthClient oauthClient = m_oauthClient;
    const Stage stage = m_stage;
    const QString userAgent = m_userAgent;
    const api::OAuthConfig oauthConfig = m_oauthConfig;

    api::OAuthToken token;
    try {
        token = co_await oauthClient.authenticate(callbackUrl);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("exchanging the sign-in code: ") + util::describe(error));
        throw signInError(error);
    }

    // co_await is not allowed inside a catch handler, so the failure is kept here and the
    // revocation below runs outside it.
    std::optional<api::ViewerChannel> viewerChannel;
    std::optional<AuthError> failure;
    try {
        // This temporary client uses the new token only to fetch the viewer and is not kept.
        api::APIClient client(stage.apiEndpointUrl(), token, oauthConfig, userAgent);
        viewerChannel = co_await client.fetchViewer();
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("reading the signed-in viewer: ") + util::describe(error));
        failure = signInError(error);
    }
    if (failure) {
        // The new grant would otherwise stay valid on the service with nobody holding it.
        try {
            co_await oauthClient.destroyToken(token);
        } catch (const std::exception& error) {
            logger().error(
                QStringLiteral("revoking the token of a failed sign-in: ") + util::describe(error));
        }
        // The sign-in error is thrown whether or not the revocation worked; a failed revocation is
        // only logged.
        throw *failure;
    }
    // The session gets the same token, config, stage and user agent as the exchange; nothing is
    // stored here.
    co_return std::make_shared<ServiceSession>(
        viewerChannel->viewer, viewerChannel->channel, token, oauthConfig, stage, userAgent);
}

AuthenticatorFactory ServiceAuthenticator::factory()
{
    return [](const Stage& stage, const QString& userAgent,
               const api::OAuthConfig& oauthConfig) -> std::unique_ptr<Authenticator> {
        // Each call of the returned function makes a separate authenticator, so each sign-in has a
        // client of its own.
        return std::make_unique<ServiceAuthenticator>(stage, userAgent, oauthConfig);
    };
}

} // namespace tarnvik::auth
