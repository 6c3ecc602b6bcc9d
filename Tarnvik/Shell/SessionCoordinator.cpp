/*
 * Runs the signed-in session and owns what it opens. Actions arrive through handle() and either
 * wait for the app to be activated or run at once, and the windows they make come from the
 * WindowFactory in ShellServices. Window controllers are shown through show(), which registers a
 * close handler and then reapplies the activation policy. The screen recorder is held apart from
 * the window controllers, and a replaced recorder is parked in m_finishingScreenRecorders until
 * its finishRecording callback removes it. Deferred callbacks hold a QPointer to the coordinator,
 * so they do nothing once it is destroyed.
 */
#include "Tarnvik/Shell/SessionCoordinator.h"

#include "Platform/Desktop/Activation.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/AppServices/ExternalUrls.h"
#include "Tarnvik/AppServices/MediaAccess.h"
#include "Tarnvik/AppServices/ScreenRecorderControlling.h"
#include "Tarnvik/Logging.h"
#include "Util/Error.h"
#include "Util/Strings.h"
#include "Util/UrlExtensions.h"

#include <QFileInfo>
#include <QPointer>

namespace tarnvik::app {

SessionCoordinator::SessionCoordinator(
    const ShellServices& services, std::shared_ptr<auth::Session> session, AppProxy& proxy, QObject* parent)
    : Coordinator(parent), m_services(services), m_session(std::move(session)), m_proxy(proxy)
{
    m_services.mediaAccess.warmUpCaptureDevices();
    // The devices are warmed first; the returned task is not awaited, so the constructor does not
    // wait for the access check to end.
    checkMediaAccess(m_services.mediaAccess);
}

QCoro::Task<> SessionCoordinator::checkMediaAccess(MediaAccess& access)
{
    // Turns each access flag into "true" or "false" for the log line.
    const auto answer = [](bool granted) {
        return granted ? QStringLiteral("true") : QStringLiteral("false");
    };
    const MediaAccessStatus status = co_await access.checkAccess();
    logger().debug(QStringLiteral("Media access: camera? %1, microphone? %2, screen capture? %3")
                       .arg(answer(status.camera), answer(status.microphone), answer(status.screenCapture)));
    // The desktop has no consent to ask for: the recorder tells the user when it finds no screen.
    if (!status.screenCapture)
        logger().debug(QStringLiteral("Screen capture access not granted!"));
}

void SessionCoordinator::start()
{
    // The app starts as an accessory; updateAppActivationPolicy sets it back to accessory whenever
    // no window controller remains.
    m_isRunning = true;
    m_services.desktop.activation->setPolicy(platform::ActivationPolicy::accessory);
}

void SessionCoordinator::stop()
{
    // Cleared before closing anything, so activateApp callbacks still pending see a stopped
    // coordinator and open no window.
    m_isRunning = false;
    closeAllWindowControllers();
    // After the windows are closed, logs them and reapplies the activation policy for whatever
    // remains.
    windowControllersDidUpdate();
}

void SessionCoordinator::reopen()
{
    m_proxy.perform(AppAction::showMainMenu());
}

void SessionCoordinator::handleURL(const QUrl& url)
{
    // Any link that is not of the app's own scheme is handed to the external opener and nothing
    // else happens.
    if (!isOwnScheme(url)) {
        openExternalUrl(*m_services.desktop.workspace, m_proxy, url);
        return;
    }
    if (url.host() != u"record")
        return;
    const std::optional<QString> seriesId = util::queryItem(url, u"series_id");
    if (!seriesId)
        return;
    // No series of the service is named so: such a link is broken or forged.
    if (util::containsControlCharacters(*seriesId)) {
        logger().error(
            QStringLiteral("ignoring a record link whose series_id holds control characters: ") + *seriesId);
        // After this refusal any destination set earlier is left as it was.
        m_proxy.perform(AppAction::displayFailure({QStringLiteral("Tarnvik didn't use a link"),
            QStringLiteral("A link to record into a series named no series Tarnvik can use, so the next "
                           "recording goes to your library.")}));
        return;
    }
    logger().debug(QStringLiteral("Got url to upload to series: ") + *seriesId);
    // Overwrites any destination not yet used, so the latest record link wins.
    m_recordingDestination = recorder::RecorderDestination::series(*seriesId);
    m_proxy.perform(AppAction::showMainMenu());
}

void SessionCoordinator::handle(const SessionAction& action)
{
    // Uploads and the canvas wait for the app to be activated; screen recordings and file
    // selection run at once, and recordScreen activates the app itself.
    switch (action.kind()) {
    case SessionAction::Kind::uploadFile:
        // The URL is captured by value because the action is not kept until the deferred call
        // runs.
        activateApp([this, url = action.url()] { openUploadWindow(url, UploadSource::chosenFile); });
        return;
    case SessionAction::Kind::uploadRecording:
        activateApp([this, url = action.url()] { openUploadWindow(url, UploadSource::recording); });
        return;
    case SessionAction::Kind::recordScreen:
        recordScreen(ScreenRecorderConfiguration::Mode::video);
        return;
    case SessionAction::Kind::recordGif:
        recordScreen(ScreenRecorderConfiguration::Mode::gif);
        return;
    case SessionAction::Kind::recordCanvas:
        activateApp([this] { recordCanvas(); });
        return;
    case SessionAction::Kind::selectFile:
        selectFile();
        return;
    }
}

// The callback runs through the scheduler once activation has happened; a destroyed coordinator
// (null QPointer) or a stopped one (m_isRunning false) skips it.
void SessionCoordinator::activateApp(std::function<void()> then)
{
    // The coordinator may stop before the activation step ends; then its window has no owner to open in.
    platform::activateApp(
        *m_services.desktop.activation, m_services.scheduler, [self = QPointer(this), then] {
            if (self && self->m_isRunning)
                then();
        });
}

void SessionCoordinator::recordScreen(ScreenRecorderConfiguration::Mode mode)
{
    for (const WindowControllerPtr& controller : windowControllers())
        controller->miniaturize();
    m_services.desktop.activation->activate();
    // A request for the mode already recording does nothing more (the windows are still
    // miniaturized). For another mode the old recorder is hidden and released; for example, with
    // video recording a gif request moves the video recorder to the finishing list and makes a new
    // gif recorder current.
    if (m_screenRecorderController) {
        if (m_screenRecorderController->mode() == mode)
            return;
        m_screenRecorderController->hideWindows();
        releaseScreenRecorder();
    }
    // If creation throws, no recorder is current, because any previous one was already released
    // above; the user is told.
    try {
        m_screenRecorderController =
            m_services.windows.makeScreenRecorderController(m_session, m_proxy, mode);
    } catch (const std::exception& error) {
        tellOpeningFailed(
            QStringLiteral("the screen recorder"), QStringLiteral("the screen recorder"), error);
        return;
    }
    // The handler compares raw pointers, so a replaced recorder that closes late never resets its
    // successor.
    m_screenRecorderController->setCloseHandler(
        [self = QPointer(this), closing = m_screenRecorderController.get()] {
            // Only the controller of the moment lets go of itself.
            if (self && self->m_screenRecorderController.get() == closing)
                self->m_screenRecorderController.reset();
        });
}

void SessionCoordinator::releaseScreenRecorder()
{
    // Moving out leaves no current recorder. The recorder is appended before finishRecording is
    // called, so a callback that runs at once still finds it to remove; the shared_ptr keeps it
    // alive until then.
    const std::shared_ptr<ScreenRecorderControlling> released = std::move(m_screenRecorderController);
    m_finishingScreenRecorders.append(released);
    released->finishRecording([self = QPointer(this), finishing = released.get()] {
        if (self)
            self->m_finishingScreenRecorders.removeIf(
                [&](const std::shared_ptr<ScreenRecorderControlling>& kept) {
                    return kept.get() == finishing;
                });
    });
}

QList<RecordingOwner*> SessionCoordinator::recordingOwners() const
{
    // Order: the current recorder, then the finishing ones, then each window controller that is a
    // RecordingOwner; the list is empty when none exists.
    QList<RecordingOwner*> owners;
    if (m_screenRecorderController)
        owners.append(m_screenRecorderController.get());
    for (const std::shared_ptr<ScreenRecorderControlling>& finishing : m_finishingScreenRecorders)
        owners.append(finishing.get());
    for (const WindowControllerPtr& controller : windowControllers()) {
        if (auto* owner = dynamic_cast<RecordingOwner*>(controller.get()))
            owners.append(owner);
    }
    return owners;
}

void SessionCoordinator::recordCanvas()
{
    // The first canvas-kind controller is reused and shown, and no second canvas window is made.
    for (const WindowControllerPtr& controller : windowControllers()) {
        if (controller->kind() == WindowKind::canvas) {
            controller->showWindow();
            return;
        }
    }
    try {
        show(m_services.windows.makeCanvasWindow(m_session, m_proxy));
    } catch (const std::exception& error) {
        tellOpeningFailed(QStringLiteral("the canvas window"), QStringLiteral("the canvas"), error);
    }
}

// The destination is passed as a copy and reset only after a successful open, so a failed open
// keeps it for the next upload.
void SessionCoordinator::openUploadWindow(const QUrl& fileUrl, UploadSource source)
{
    try {
        show(
            m_services.windows.makeUploadWindow(m_session, m_proxy, fileUrl, source, m_recordingDestination));
    } catch (const std::exception& error) {
        tellOpeningFailed(QStringLiteral("the upload window"),
            QStringLiteral("“%1” for uploading").arg(QFileInfo(fileUrl.path()).fileName()), error);
        return;
    }
    // A destination from a URL serves exactly one upload window.
    m_recordingDestination.reset();
}

void SessionCoordinator::tellOpeningFailed(
    const QString& window, const QString& shownAs, const std::exception& error)
{
    // The log names the window internally, while the user sees shownAs with the error's reason.
    logger().error(QStringLiteral("opening %1: %2").arg(window, util::describe(error)));
    m_proxy.perform(AppAction::displayFailure(
        FailureNotice::of(QStringLiteral("Tarnvik couldn't open ") + shownAs, error)));
}

void SessionCoordinator::show(WindowControllerPtr controller)
{
    controller->showWindow();
    // The close handler removes the controller and reapplies the policy; it is set before the
    // controller is appended, so it is in place before the list changes.
    controller->setCloseHandler([self = QPointer(this)](WindowController& closing) {
        if (!self)
            return;
        self->removeWindowController(closing);
        self->windowControllersDidUpdate();
    });
    appendWindowController(std::move(controller));
    windowControllersDidUpdate();
}

void SessionCoordinator::selectFile()
{
    m_services.desktop.activation->activate();
    // A cancelled dialog does nothing; a chosen file goes through handle(), so it waits for
    // activation like any other upload.
    if (const std::optional<QUrl> file = m_services.windows.runOpenPanel())
        handle(SessionAction::uploadFile(*file));
}

void SessionCoordinator::windowControllersDidUpdate()
{
    logger().debug(QStringLiteral("windowControllersDidUpdate: ") + describe(windowControllers()));
    updateAppActivationPolicy();
}

void SessionCoordinator::updateAppActivationPolicy()
{
    logger().debug(QStringLiteral("updateAppActivationPolicy for windows: ") + describe(windowControllers()));
    // The policy changes here only when no window remains; opening a window leaves it untouched.
    if (windowControllers().isEmpty()) {
        logger().debug(QStringLiteral(" -> new policy: accessory"));
        m_services.desktop.activation->setPolicy(platform::ActivationPolicy::accessory);
    }
}

} // namespace tarnvik::app
