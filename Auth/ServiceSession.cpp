/*
 * Holds one signed-in viewer and channel with their OAuth token, and the API client built from
 * them. The client reports back through the two delegate methods at the end: a refreshed token
 * replaces the held one and, like update(), emits needsSaving so that whoever watches the session
 * stores it again. The HTTP and OAuth clients are made only on first use.
 */
#include "Auth/ServiceSession.h"

#include "Auth/Logging.h"

namespace tarnvik::auth {

ServiceSession::ServiceSession(api::Viewer viewer, api::Channel channel, api::OAuthToken oauthToken,
    api::OAuthConfig oauthConfig, Stage stage, QString userAgent)
    : m_viewer(std::move(viewer)), m_channel(std::move(channel)), m_oauthToken(std::move(oauthToken)),
      m_oauthConfig(std::move(oauthConfig)), m_stage(std::move(stage)), m_userAgent(std::move(userAgent)),
      m_api(std::make_unique<api::APIClient>(apiEndpointUrl(), m_oauthToken, m_oauthConfig, m_userAgent))
{
    // Registered as delegate so that the client's refreshes and rejections reach the two methods
    // below.
    m_api->setDelegate(this);
}

ServiceSession::~ServiceSession() = default;

api::HTTPClient& ServiceSession::http()
{
    if (!m_http)
        m_http = std::make_unique<api::HTTPClient>(m_userAgent);
    return *m_http;
}

const api::OAuthClient& ServiceSession::oauth()
{
    if (!m_oauth)
        m_oauth.emplace(m_oauthConfig);
    return *m_oauth;
}

bool ServiceSession::contains(const QUrl& url) const
{
    // Only the host is compared; the scheme, port and path of url play no part.
    return url.host() == channelUrl().host();
}

bool ServiceSession::isStaff() const
{
    return m_channel.subdomain == u"tarnvik";
}

void ServiceSession::update(const api::ViewerChannel& viewerChannel)
{
    m_viewer = viewerChannel.viewer;
    m_channel = viewerChannel.channel;
    logger().debug(QStringLiteral("Saving session..."));
    emit needsSaving(this);
}

QCoro::Task<> ServiceSession::destroy()
{
    // The device is unregistered first, while the token still works; then the token is revoked
    // through the lazily made OAuth client.
    if (m_pushNotificationToken)
        co_await m_api->unregisterDevice(*m_pushNotificationToken);
    co_await oauth().destroyToken(m_oauthToken);
}

QString ServiceSession::debugDescription() const
{
    return QStringLiteral("<Session viewer: %1, channel: %2>")
        .arg(m_viewer.debugDescription(), m_channel.debugDescription());
}

void ServiceSession::apiClientDidBecomeUnauthorized()
{
    logger().error(QStringLiteral("apiClientDidBecomeUnauthorized()"));
    // The session stays as it is (it can still be signed out); those who listen hear it once.
    becomeUnauthorized();
}

void ServiceSession::apiClientDidRefreshToken(const api::OAuthToken& token)
{
    logger().debug(QStringLiteral("Token refreshed, saving new token"));
    // Kept in step, so that later saves write the current token and destroy() revokes it.
    m_oauthToken = token;
    logger().debug(QStringLiteral("Saving session..."));
    emit needsSaving(this);
}

} // namespace tarnvik::auth
