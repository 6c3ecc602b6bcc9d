#pragma once

#include "Api/Client/APIClient.h"
#include "Api/Client/APIClientDelegate.h"
#include "Api/Http/HTTPClient.h"
#include "Api/Models/Channel.h"
#include "Api/Models/User.h"
#include "Api/Models/Viewer.h"
#include "Api/Models/ViewerChannel.h"
#include "Api/OAuth/OAuthClient.h"
#include "Api/OAuth/OAuthConfig.h"
#include "Api/OAuth/OAuthToken.h"
#include "Auth/Session.h"
#include "Auth/Stage.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnvik::auth {

// The signed-in state of one user with the Tarnvik service: viewer, channel and OAuth token, and the
// clients made for them. Every window of a signed-in run works with it; the upload takes its API and
// HTTP clients. Made by a sign-in (ServiceAuthenticator) or resumed at start (KeychainSessionStore).
//
// Main thread only. The API client tells it of refreshed tokens and of a lost authorization there.
class ServiceSession final : public Session, public api::APIClientDelegate {
    Q_OBJECT

public:
    ServiceSession(api::Viewer viewer, api::Channel channel, api::OAuthToken oauthToken,
        api::OAuthConfig oauthConfig, Stage stage, QString userAgent);
    ~ServiceSession() override;

    const api::Viewer& viewer() const { return m_viewer; }
    const api::Channel& channel() const { return m_channel; }
    // The current token: replaced by every refresh.
    const api::OAuthToken& oauthToken() const { return m_oauthToken; }
    const api::OAuthConfig& oauthConfig() const { return m_oauthConfig; }
    const Stage& stage() const { return m_stage; }
    const QString& userAgent() const { return m_userAgent; }

    // The device's push-notification token, unregistered at sign-out; nothing in this program sets it.
    const std::optional<QString>& pushNotificationToken() const { return m_pushNotificationToken; }
    void setPushNotificationToken(std::optional<QString> token)
    {
        m_pushNotificationToken = std::move(token);
    }

    api::APIClient& api() { return *m_api; }
    // Made on first use.
    api::HTTPClient& http();
    const api::OAuthClient& oauth();

    QUrl apiEndpointUrl() const { return m_stage.apiEndpointUrl(); }
    // The channel's own address on the stage.
    QUrl channelUrl() const { return m_stage.channelUrl(m_channel); }
    api::User user() const { return m_viewer.asUser(); }
    bool isViewer(const api::User& user) const { return user.id == m_viewer.id; }
    bool hasCapability(api::Capability capability) const { return m_channel.hasCapability(capability); }
    // Whether the URL is on the channel's host (scheme, port and path aside; two URLs without a host
    // count as the same).
    bool contains(const QUrl& url) const;
    // True exactly for the channel subdomain "tarnvik".
    bool isStaff() const override;
    // "<Session viewer: Viewer(…), channel: Channel(…)>": who and where, never a token.
    QString debugDescription() const;

    // Takes the newer viewer and channel and asks to be saved.
    void update(const api::ViewerChannel& viewerChannel);

    // Ends the session on the service: unregisters the push token, if any, then revokes the token. The
    // session itself is unchanged; the store removes what it kept. Throws the API or transport failure.
    QCoro::Task<> destroy();

    void apiClientDidBecomeUnauthorized() override;
    void apiClientDidRefreshToken(const api::OAuthToken& token) override;

signals:
    // The token or the viewer and channel changed; the store that keeps the session saves it again.
    void needsSaving(tarnvik::auth::ServiceSession* session);

private:
    api::Viewer m_viewer;
    api::Channel m_channel;
    api::OAuthToken m_oauthToken;
    api::OAuthConfig m_oauthConfig;
    Stage m_stage;
    QString m_userAgent;
    std::optional<QString> m_pushNotificationToken;
    std::unique_ptr<api::APIClient> m_api;
    std::unique_ptr<api::HTTPClient> m_http;
    std::optional<api::OAuthClient> m_oauth;
};

} // namespace tarnvik::auth
