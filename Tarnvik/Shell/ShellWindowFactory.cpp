/*
 * Creates the controller for each window the shell asks for, giving each the desktop services, the
 * version strings or, for the screen recorder, the optional recorder services from construction.
 * Settings and upload windows are centred on their screen's available area before they are
 * returned. A missing precondition throws ShellError.unavailable, which the caller turns into a
 * notice. It also runs the file dialog, the yes-or-no question and a non-modal warning box.
 */
#include "Tarnvik/Shell/ShellWindowFactory.h"

#include "Auth/ServiceSession.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Tarnvik/AppServices/ScreenRecorderControlling.h"
#include "Tarnvik/CanvasWindow/CanvasRecorderWindowController.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderController.h"
#include "Tarnvik/Shell/AuthWindowController.h"
#include "Tarnvik/Shell/SettingsViewModel.h"
#include "Tarnvik/Shell/ShellError.h"
#include "Tarnvik/Shell/ShellViews.h"
#include "Tarnvik/Upload/UploadWindowController.h"
#include "Tarnvik/WindowKit/Alert.h"
#include "Tarnvik/WindowKit/HostingWindowController.h"
#include "Util/DeleteLater.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QQuickView>
#include <QScreen>

namespace tarnvik::app {

namespace {

void centreOnScreen(QQuickView& window)
{
    // A window without a screen stays where it is. For example, on an available area of 1440×900
    // at the origin, a 400×300 window gets the centre (720,450) and is placed at (520,300).
    if (const QScreen* screen = window.screen()) {
        QRectF frame(QPointF(), QSizeF(window.size()));
        frame.moveCenter(QRectF(screen->availableGeometry()).center());
        window.setPosition(frame.topLeft().toPoint());
    }
}

} // namespace

ShellWindowFactory::ShellWindowFactory(platform::DesktopServices& desktop,
    auth::AuthenticatorFactory makeAuthenticator, QString appVersion, QString buildNumber,
    std::optional<ScreenRecorderServices> screenRecorder)
    : m_desktop(desktop), m_makeAuthenticator(std::move(makeAuthenticator)),
      m_appVersion(std::move(appVersion)), m_buildNumber(std::move(buildNumber)),
      m_screenRecorder(std::move(screenRecorder))
{
}

WindowControllerPtr ShellWindowFactory::makeSettingsWindow(AppProxy& proxy)
{
    // The view model is built here, so its switch reads the login item's state at the moment the
    // window opens.
    auto controller = makeWindowController<HostingWindowController>(WindowKind::settings,
        shellView(QStringLiteral("SettingsView.qml")),
        std::make_unique<SettingsViewModel>(proxy, *m_desktop.launchAtLogin, m_appVersion, m_buildNumber));
    controller->window().setTitle(QStringLiteral("Settings"));
    centreOnScreen(controller->window());
    return controller;
}

std::shared_ptr<SignInWindow> ShellWindowFactory::makeSignInWindow(
    const auth::Stage& stage, const QString& userAgent, const auth::OAuthConfig& oauthConfig)
{
    return makeWindowController<AuthWindowController>(
        stage, userAgent, oauthConfig, m_makeAuthenticator, *m_desktop.workspace);
}

WindowControllerPtr ShellWindowFactory::makeUploadWindow(std::shared_ptr<auth::Session> session,
    AppProxy& proxy, const QUrl& fileUrl, UploadSource source,
    std::optional<recorder::RecorderDestination> destination)
{
    // Only a ServiceSession can upload; any other session, or a null one, fails the cast and
    // throws.
    auto serviceSession = std::dynamic_pointer_cast<auth::ServiceSession>(std::move(session));
    if (!serviceSession)
        throw ShellError::unavailable(QStringLiteral("uploading needs a sign-in with the Tarnvik service"));
    auto controller = makeWindowController<UploadWindowController>(
        std::move(serviceSession), proxy, fileUrl, source, std::move(destination), *m_desktop.workspace);
    centreOnScreen(controller->window());
    return controller;
}

WindowControllerPtr ShellWindowFactory::makeCanvasWindow(
    std::shared_ptr<auth::Session> session, AppProxy& proxy)
{
    return makeWindowController<CanvasRecorderWindowController>(
        std::move(session), proxy, CanvasWindowServices::system());
}

std::shared_ptr<ScreenRecorderControlling> ShellWindowFactory::makeScreenRecorderController(
    std::shared_ptr<auth::Session> session, AppProxy& proxy, ScreenRecorderConfiguration::Mode mode)
{
    // Without recorder services it throws before any controller is made.
    if (!m_screenRecorder)
        throw ShellError::unavailable(QStringLiteral("the screen recorder was not given its services"));
    // Released with deleteLater: the controller's close handler is where its owner lets it go.
    return util::shareDeletingLater(
        new ScreenRecorderController(std::move(session), proxy, mode, *m_screenRecorder));
}

std::optional<QUrl> ShellWindowFactory::runOpenPanel()
{
    const QUrl file = QFileDialog::getOpenFileUrl(nullptr, QStringLiteral("Upload Video"), QUrl(),
        QStringLiteral("Videos and GIFs (*.mp4 *.m4v *.mov *.webm *.mkv *.avi *.gif)"));
    // A cancelled dialog gives an empty URL, reported as no file.
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

QCoro::Task<bool> ShellWindowFactory::ask(
    QString message, QString informativeText, QString firstButton, QString secondButton)
{
    return presentQuestion(
        std::move(message), std::move(informativeText), std::move(firstButton), std::move(secondButton));
}

void ShellWindowFactory::showAlert(const QString& title, const QString& message)
{
    // The box deletes itself when closed (WA_DeleteOnClose). show() does not block, so this
    // returns at once, and raise and activate bring the box in front.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tarnvik"), title, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("alert"));
    box->setInformativeText(message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace tarnvik::app
