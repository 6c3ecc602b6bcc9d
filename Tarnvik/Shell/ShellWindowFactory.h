#pragma once

#include "Auth/Authenticator.h"
#include "Tarnvik/Shell/WindowFactory.h"

namespace tarnvik::platform {
struct DesktopServices;
}

namespace tarnvik::app {

// The windows of this build: settings, sign-in and upload. The canvas window and the screen recorder
// come with their own parts of the program; until then asking for them throws ShellError (unavailable).
// An upload window needs a session with the Tarnvik service; any other throws ShellError (unavailable).
class ShellWindowFactory final : public WindowFactory {
public:
    ShellWindowFactory(platform::DesktopServices& desktop, auth::AuthenticatorFactory makeAuthenticator,
        QString appVersion, QString buildNumber);

    WindowControllerPtr makeSettingsWindow(AppProxy& proxy) override;
    std::shared_ptr<SignInWindow> makeSignInWindow(
        const auth::Stage& stage, const QString& userAgent, const auth::OAuthConfig& oauthConfig) override;
    WindowControllerPtr makeUploadWindow(std::shared_ptr<auth::Session> session, AppProxy& proxy,
        const QUrl& fileUrl, UploadSource source,
        std::optional<recorder::RecorderDestination> destination) override;
    WindowControllerPtr makeCanvasWindow(std::shared_ptr<auth::Session> session, AppProxy& proxy) override;
    std::shared_ptr<ScreenRecorderControlling> makeScreenRecorderController(
        std::shared_ptr<auth::Session> session, AppProxy& proxy,
        ScreenRecorderConfiguration::Mode mode) override;
    std::optional<QUrl> runOpenPanel() override;

private:
    platform::DesktopServices& m_desktop;
    auth::AuthenticatorFactory m_makeAuthenticator;
    QString m_appVersion;
    QString m_buildNumber;
};

} // namespace tarnvik::app
