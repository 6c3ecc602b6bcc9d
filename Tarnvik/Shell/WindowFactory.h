#pragma once

#include "Auth/OAuthConfig.h"
#include "Auth/Stage.h"
#include "Recorder/Upload/RecorderDestination.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"
#include "Tarnvik/Upload/UploadSource.h"
#include "Tarnvik/WindowKit/WindowController.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnvik::auth {
class Session;
}

namespace tarnvik::app {

class AppProxy;
class ScreenRecorderControlling;
class SignInWindow;

// Makes the windows the coordinators open. None is shown yet. A window this build does not have
// throws ShellError (unavailable).
class WindowFactory {
public:
    virtual ~WindowFactory();

    // Centred on the screen, titled "Settings".
    virtual WindowControllerPtr makeSettingsWindow(AppProxy& proxy) = 0;
    virtual std::shared_ptr<SignInWindow> makeSignInWindow(
        const auth::Stage& stage, const QString& userAgent, const auth::OAuthConfig& oauthConfig) = 0;
    // No destination: the user's library.
    virtual WindowControllerPtr makeUploadWindow(std::shared_ptr<auth::Session> session, AppProxy& proxy,
        const QUrl& fileUrl, UploadSource source,
        std::optional<recorder::RecorderDestination> destination) = 0;
    virtual WindowControllerPtr makeCanvasWindow(std::shared_ptr<auth::Session> session, AppProxy& proxy) = 0;
    virtual std::shared_ptr<ScreenRecorderControlling> makeScreenRecorderController(
        std::shared_ptr<auth::Session> session, AppProxy& proxy, ScreenRecorderConfiguration::Mode mode) = 0;
    // Asks for one video or GIF file; nothing when the user cancels.
    virtual std::optional<QUrl> runOpenPanel() = 0;
    // A two-button question in a window of its own, in front of every other, for a command that comes
    // without a window (Quit from the tray): true for the first button. Answered without blocking.
    virtual QCoro::Task<bool> ask(
        QString message, QString informativeText, QString firstButton, QString secondButton) = 0;
    // Shows the message in an alert of its own, in front, with an OK button, and returns at once: what
    // the user is told when the desktop shows no notifications.
    virtual void showAlert(const QString& title, const QString& message) = 0;
};

} // namespace tarnvik::app
