#pragma once

#include "Auth/Authenticator.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderServices.h"
#include "Tarnvik/Shell/WindowFactory.h"

#include <optional>

namespace tarnvik::platform {
struct DesktopServices;
}

namespace tarnvik::app {

// The windows of this build: settings, sign-in, the screen recorder, the canvas and upload. Asking for
// a screen recorder of a factory made without its services throws ShellError (unavailable); so does
// asking for an upload window without a session with the Tarnvik service.
class ShellWindowFactory final : public WindowFactory {
public:
    ShellWindowFactory(platform::DesktopServices& desktop, auth::AuthenticatorFactory makeAuthenticator,
        QString appVersion, QString buildNumber,
        std::optional<ScreenRecorderServices> screenRecorder = std::nullopt);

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
    QCoro::Task<bool> ask(
        QString message, QString informativeText, QString firstButton, QString secondButton) override;
    void showAlert(const QString& title, const QString& message) override;

private:
    platform::DesktopServices& m_desktop;
    auth::AuthenticatorFactory m_makeAuthenticator;
    QString m_appVersion;
    QString m_buildNumber;
    std::optional<ScreenRecorderServices> m_screenRecorder;
};

} // namespace tarnvik::app
