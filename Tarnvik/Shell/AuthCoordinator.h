#pragma once

#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/Shell/Coordinator.h"
#include "Tarnvik/Shell/ShellServices.h"
#include "Tarnvik/Shell/SignInWindow.h"

namespace tarnvik::app {

// Runs while nobody is signed in: makes the application regular, shows the sign-in window and hands
// the session of a successful sign-in to its session handler. Of the URLs opened with the
// application it takes only the sign-in page's redirect ("tarnvik://auth…").
class AuthCoordinator final : public Coordinator {
    Q_OBJECT

public:
    AuthCoordinator(const ShellServices& services, AppProxy& proxy, auth::Stage stage, QString userAgent,
        std::function<auth::OAuthConfig()> oauthConfig, QObject* parent = nullptr);

    // Set right after creation; handed to the sign-in window at start.
    SignInWindow::SessionHandler sessionHandler;
    // What the sign-in window says as it opens (why the user has to sign in again); empty: nothing.
    QString signInMessage;

    void start() override;
    void stop() override;
    // Shows the sign-in window again, also after the user closed it.
    void reopen() override;
    void handleURL(const QUrl& url) override;

    const auth::Stage& stage() const { return m_stage; }

private:
    const ShellServices& m_services;
    AppProxy& m_proxy;
    auth::Stage m_stage;
    QString m_userAgent;
    std::function<auth::OAuthConfig()> m_oauthConfig;
    std::shared_ptr<SignInWindow> m_signInWindow;
};

} // namespace tarnvik::app
