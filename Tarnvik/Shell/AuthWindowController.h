#pragma once

#include "Auth/Authenticator.h"
#include "Tarnvik/Shell/SignIn.h"
#include "Tarnvik/Shell/SignInWindow.h"
#include "Tarnvik/WindowKit/HostingWindowController.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnvik::platform {
class WebAuthenticationSession;
class Workspace;
} // namespace tarnvik::platform

namespace tarnvik::app {

// The sign-in window: a picture, the headline and "Get started", which opens the service's sign-in
// page in the browser. The page's redirect comes back as a URL opened with the application; the
// window exchanges it for a Session through the authenticator and hands the session on. What goes
// wrong is shown in the window in words (SignInFailure), and the button works again.
class AuthWindowController final : public HostingWindowController, public SignInWindow {
    Q_OBJECT

public:
    AuthWindowController(const auth::Stage& stage, const QString& userAgent,
        const auth::OAuthConfig& oauthConfig, const auth::AuthenticatorFactory& makeAuthenticator,
        platform::Workspace& workspace);
    ~AuthWindowController() override;

    SignIn& signIn() { return m_signIn; }

    void setSessionHandler(SessionHandler handler) override { m_sessionHandler = std::move(handler); }
    void handleRedirect(const QUrl& url) override;
    void showMessage(const QString& message) override { m_signIn.setFailureMessage(message); }

    // Each press of the button: a new web sign-in, replacing any earlier one.
    void startSignIn();
    // The web sign-in's end: a callback URL to exchange, or the reason there is none.
    void handleAuthenticationCallback(std::optional<QUrl> url, std::optional<QString> error);
    QCoro::Task<> authenticate(QUrl callbackURL);

    // The sign-in of the latest press, while it waits for its redirect.
    const platform::WebAuthenticationSession* authSession() const { return m_authSession.get(); }

private:
    void configureWindow();

    SessionHandler m_sessionHandler;
    SignIn& m_signIn;
    std::unique_ptr<platform::WebAuthenticationSession> m_authSession;
    // Shared with a running exchange, which may outlive the window.
    std::shared_ptr<auth::Authenticator> m_authenticator;
    platform::Workspace& m_workspace;
    // Without the service's OAuth client no sign-in can succeed; the window says so at once.
    bool m_hasOAuthClient;
};

} // namespace tarnvik::app
