/*
 * Drives the program at its top level. The constructor runs setup, which hooks the notification
 * centre, the status menu, the crash reporter and the updater, resumes the saved session and
 * starts one coordinator: a SessionCoordinator when signed in, an AuthCoordinator otherwise.
 * Actions from the menu and from m_proxy all pass through handle. Sign-in, an ended session and
 * sign-out go through setSession and then startCoordinator, which replaces the coordinator. Ending
 * follows m_endPhase (running, askingToQuit, finishingRecordings, quitting) through endProgram and
 * endInOrder. Notifications fall back to alerts, and updater callbacks log and set the proxy's
 * update flag.
 */
#include "Tarnvik/Shell/AppCoordinator.h"

#include "Auth/Session.h"
#include "Auth/SessionStore.h"
#include "Platform/Desktop/Activation.h"
#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Tarnvik/AppServices/ExternalUrls.h"
#include "Tarnvik/AppServices/RecordingOwner.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Shell/AuthCoordinator.h"
#include "Tarnvik/Shell/FinishingRecordings.h"
#include "Tarnvik/Shell/SessionCoordinator.h"
#include "Tarnvik/Shell/SignInFailure.h"
#include "Tarnvik/Shell/WindowFactory.h"
#include "Util/Error.h"
#include "Util/Inflect.h"
#include "Util/MainThread.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace tarnvik::app {

// services is copied and settings moved; the status menu gets the desktop's makeStatusItem.
AppCoordinator::AppCoordinator(ShellServices services, ShellSettings settings, QObject* parent)
    : QObject(parent), m_services(services), m_settings(std::move(settings)),
      m_statusMenu(m_services.desktop.makeStatusItem, nullptr)
{
    setup();
}

AppCoordinator::~AppCoordinator()
{
    // The centre keeps this as its delegate, so it is unhooked before the coordinator goes; the
    // store's handler is dropped too.
    m_services.desktop.notificationCenter->setDelegate(nullptr);
    m_services.sessionStore.resaveFailureHandler = nullptr;
}

void AppCoordinator::setup()
{
    logger().debug(QStringLiteral("Stage: %1, userAgent: %2, isDevelopment? false")
                       .arg(m_settings.currentStage().description(), m_settings.userAgent));
    // A missing OAuth client is only logged; startup continues.
    if (m_settings.oauthConfig().clientID.isEmpty())
        logger().error(QStringLiteral("no OAuth client is configured (TARNVIK_OAUTH_CLIENT_ID and "
                                      "TARNVIK_OAUTH_CLIENT_SECRET): signing in will fail"));

    m_services.desktop.notificationCenter->setDelegate(this);
    connect(m_services.desktop.notificationCenter.get(), &platform::NotificationCenter::didReceive, this,
        &AppCoordinator::didReceive);

    // The handler holds a QPointer, so menu actions arriving after destruction are dropped.
    m_statusMenu.handler = [self = QPointer(this)](const AppAction& action) {
        if (self)
            self->handle(action);
    };
    m_statusMenu.setup();

    startCrashReporter();
    setupUpdater();

    // A session the store fails to save again is reported through tellSessionNotKept.
    m_services.sessionStore.resaveFailureHandler = [self = QPointer(this)](const std::exception& error) {
        if (self)
            self->tellSessionNotKept(error);
    };
    // A null resumed session leaves the program signed out; the coordinator below is then an
    // AuthCoordinator.
    setSession(m_services.sessionStore.resumeSavedSession(
        m_settings.currentStage(), m_settings.userAgent, m_settings.oauthConfig()));
    // A sign-in the keyring kept from us: the sign-in window says why it asks again.
    startCoordinator(m_session ? QString() : m_services.sessionStore.resumeProblem());
    subscribeToProxyActions();

    // Without a tray host the menu would be out of reach: it opens by itself.
    if (!m_statusMenu.statusItem()->isInTray())
        showMainMenu();
}

void AppCoordinator::startCrashReporter()
{
    platform::CrashReporter& reporter = *m_services.desktop.crashReporter;
    try {
        // A crash reporter that fails to start is logged and startup goes on; isEnabled is read
        // either way.
        reporter.start(m_settings.crashReporting);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("starting the crash reporter: ") + util::describe(error));
    }
    if (!reporter.isEnabled())
        logger().debug(QStringLiteral("crash reporting is off: no reporting endpoint is configured"));
}

void AppCoordinator::setupUpdater()
{
    // The updater is made with this coordinator as its delegate, which receives the did… and will…
    // callbacks below.
    m_updaterController = m_services.desktop.makeUpdater(*this);
    m_updaterController->startAutomaticChecks();
}

void AppCoordinator::subscribeToProxyActions()
{
    // Direct: the action is handled inside the sender's call, on its thread.
    connect(&m_proxy, &AppProxy::requested, this, &AppCoordinator::handle, Qt::DirectConnection);
}

void AppCoordinator::handle(const AppAction& action)
{
    switch (action.kind()) {
    case AppAction::Kind::session:
        // A recording that finishes as the program ends stays in the recordings folder, unopened.
        if (m_endPhase == EndPhase::finishingRecordings || m_endPhase == EndPhase::quitting) {
            logger().debug(QStringLiteral("the program is ending, not handled: ") + action.description());
            return;
        }
        // While signed out the coordinator is an AuthCoordinator, and session actions are ignored.
        if (auto* sessionCoordinator = qobject_cast<SessionCoordinator*>(m_coordinator.get()))
            sessionCoordinator->handle(action.sessionAction());
        return;
    case AppAction::Kind::displayNotification: {
        const AppAction::Notification& notification = action.notification();
        displayNotification(notification.title, notification.body, notification.url);
        return;
    }
    case AppAction::Kind::checkForUpdates:
    case AppAction::Kind::installUpdate:
        // installUpdate is handled like checkForUpdates: the program is brought forward, then the
        // updater checks.
        activateApp([self = QPointer(this)] {
            if (self && self->m_updaterController)
                self->m_updaterController->checkForUpdates();
        });
        return;
    case AppAction::Kind::showSettings:
        activateApp([self = QPointer(this)] {
            if (self)
                self->showSettingsWindow();
        });
        return;
    case AppAction::Kind::showMainMenu:
        showMainMenu();
        return;
    case AppAction::Kind::signIn:
        activateApp([self = QPointer(this)] {
            if (self && self->m_coordinator)
                self->m_coordinator->reopen();
        });
        return;
    case AppAction::Kind::signOut:
        // Ignored when nobody is signed in.
        if (m_session)
            signOut(m_session);
        return;
    case AppAction::Kind::quit:
        endProgram(ProgramEnd::quitCommand);
        return;
    case AppAction::Kind::displayFailure:
        displayFailure(action.failure());
        return;
    }
}

void AppCoordinator::endProgram(ProgramEnd end)
{
    // Running: proceed. While the quit question is open, a repeated quit is ignored, but an end
    // request takes over. Once finishing or quitting, every request is ignored.
    switch (m_endPhase) {
    case EndPhase::running:
        break;
    case EndPhase::askingToQuit:
        if (end == ProgramEnd::quitCommand)
            return;
        break;
    case EndPhase::finishingRecordings:
    case EndPhase::quitting:
        return;
    }
    // The task is not awaited; the end continues in it after this returns.
    endInOrder(end);
}

QCoro::Task<> AppCoordinator::endInOrder(ProgramEnd end)
{
    const QPointer self(this);
    const auto isRecording = [](const RecordingOwner* owner) { return owner->isRecording(); };
    // Only a quit command asks, and only if any owner is recording; an end request never asks.
    if (end == ProgramEnd::quitCommand && std::ranges::any_of(recordingOwners(), isRecording)) {
        m_endPhase = EndPhase::askingToQuit;
        const bool quit = co_await m_services.windows.ask(QStringLiteral("Quit while recording?"),
            QStringLiteral("Quitting stops the recording and keeps what was recorded in your Recordings "
                           "folder, where you can upload it later."),
            QStringLiteral("Stop and Quit"), QStringLiteral("Cancel"));
        // An end request may have taken over while the question was open.
        if (!self || m_endPhase != EndPhase::askingToQuit)
            co_return;
        // Cancel returns to running, and a later quit asks again.
        if (!quit) {
            m_endPhase = EndPhase::running;
            co_return;
        }
    }
    // Set before the owners are collected, so session actions that arrive while recordings finish
    // are dropped in handle.
    m_endPhase = EndPhase::finishingRecordings;
    const QList<RecordingOwner*> owners = recordingOwners();
    logger().debug(QStringLiteral("ending the program: finishing %1 recording owners").arg(owners.size()));
    FinishingRecordings finishing(owners, recordingsFinishTimeout, m_services.scheduler);
    // Waiting only when something is unfinished, since finished would not be emitted again.
    if (!finishing.isFinished())
        co_await qCoro(&finishing, &FinishingRecordings::finished);
    if (!self)
        co_return;
    // For example, 2 unfinished owners log "2 windows".
    if (finishing.unfinishedCount() > 0)
        logger().error(QStringLiteral("quitting with the files of %1 still being written: each file keeps "
                                      "what was written until now")
                           .arg(util::Inflect::pluralizeWithLeadingCount(
                               QStringLiteral("window"), finishing.unfinishedCount())));
    // quitting is emitted before quit() so that listeners can act while the event loop still runs.
    m_endPhase = EndPhase::quitting;
    emit quitting();
    QCoreApplication::quit();
    // A window may refuse to close (it asks first), and the program runs on; a request from outside
    // ends it all the same.
    m_endPhase = EndPhase::running;
    // An end request from outside exits with code 0 on the main thread even if a window refused to
    // close.
    if (end == ProgramEnd::endRequest)
        util::dispatchToMain([] { QCoreApplication::exit(0); });
}

QList<RecordingOwner*> AppCoordinator::recordingOwners() const
{
    // Empty while signed out.
    if (const auto* sessionCoordinator = qobject_cast<const SessionCoordinator*>(m_coordinator.get()))
        return sessionCoordinator->recordingOwners();
    return {};
}

void AppCoordinator::showMainMenu()
{
    try {
        m_statusMenu.statusItem()->performClick();
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("opening the menu: ") + util::describe(error));
        // A menu that fails to open is logged and reported as a failure notification.
        displayFailure(FailureNotice::of(QStringLiteral("Tarnvik couldn't open its menu"), error));
    }
}

void AppCoordinator::activateApp(std::function<void()> then)
{
    platform::activateApp(*m_services.desktop.activation, m_services.scheduler, std::move(then));
}

void AppCoordinator::startCoordinator(const QString& signInMessage)
{
    // The previous coordinator is stopped before it is replaced, so only one runs at a time.
    m_services.desktop.activation->activate();
    if (m_coordinator) {
        m_coordinator->stop();
        m_coordinator.reset();
    }
    if (m_session) {
        m_coordinator.reset(new SessionCoordinator(m_services, m_session, m_proxy));
    } else {
        auto* authCoordinator = new AuthCoordinator(
            m_services, m_proxy, m_settings.currentStage(), m_settings.userAgent, m_settings.oauthConfig);
        // The message is empty unless the caller passed a reason, such as a keyring problem or an
        // ended session.
        authCoordinator->signInMessage = signInMessage;
        authCoordinator->sessionHandler = [self = QPointer(this)](std::shared_ptr<auth::Session> session) {
            if (self)
                self->didSignIn(std::move(session));
        };
        m_coordinator.reset(authCoordinator);
    }
    m_coordinator->start();
}

void AppCoordinator::setSession(std::shared_ptr<auth::Session> session)
{
    // The status menu follows every change, including sign-out (null).
    m_session = std::move(session);
    m_statusMenu.setSession(m_session);
    if (!m_session)
        return;
    // The connection holds a weak_ptr, so the signal of a session that is gone does nothing;
    // sessionDidBecomeUnauthorized also ignores sessions that are no longer current.
    connect(m_session.get(), &auth::Session::didBecomeUnauthorized, this,
        [this, ended = std::weak_ptr(m_session)] {
            if (const std::shared_ptr<auth::Session> session = ended.lock())
                sessionDidBecomeUnauthorized(session);
        });
}

void AppCoordinator::didSignIn(std::shared_ptr<auth::Session> session)
{
    setSession(std::move(session));
    // The save runs as a coroutine and is not awaited; the session coordinator starts at once.
    saveSession(m_session);
    startCoordinator();
}

// The shared_ptr parameter keeps the session alive across the co_await.
QCoro::Task<> AppCoordinator::saveSession(std::shared_ptr<auth::Session> session)
{
    const QPointer self(this);
    try {
        co_await m_services.sessionStore.save(*session);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("saving session: ") + util::describe(error));
        if (self)
            tellSessionNotKept(error);
    }
}

void AppCoordinator::tellSessionNotKept(const std::exception& error)
{
    FailureNotice notice = FailureNotice::of(QStringLiteral("Tarnvik couldn't keep your sign-in"), error);
    notice.reason += QStringLiteral(
        " You stay signed in until Tarnvik ends; the next time it starts, you will have to sign in again.");
    // Sent through the proxy, so it reaches handle and becomes a failure notification.
    m_proxy.perform(AppAction::displayFailure(std::move(notice)));
}

QCoro::Task<> AppCoordinator::sessionDidBecomeUnauthorized(std::shared_ptr<auth::Session> session)
{
    // Only the current session ends the sign-in; one already replaced is ignored.
    if (session != m_session)
        co_return;
    logger().error(QStringLiteral(
        "the session has ended: the Tarnvik service no longer accepts it; signing out on this computer"));
    // Cleared first, so the menu shows the user signed out while the saved sessions are removed.
    setSession(nullptr);
    const QPointer self(this);
    // Removed before the sign-in window opens, so that the next sign-in is never removed with it.
    co_await m_services.sessionStore.removeAllSessions();
    // A sign-in that happened during the removal is kept, and the sign-in window is not opened.
    if (!self || m_session)
        co_return;
    startCoordinator(SignInFailure::sessionEnded());
}

QCoro::Task<> AppCoordinator::signOut(std::shared_ptr<auth::Session> session)
{
    const QPointer self(this);
    bool destroyed = false;
    try {
        co_await m_services.sessionStore.destroy(session);
        destroyed = true;
    } catch (const std::exception& error) {
        if (self)
            logger().error(QStringLiteral("Destroying session: ") + util::describe(error));
    }
    if (!self)
        co_return;
    // When destroying fails, the session stays, and startCoordinator makes a fresh
    // SessionCoordinator for it.
    if (destroyed)
        setSession(nullptr);
    startCoordinator();
}

void AppCoordinator::showSettingsWindow()
{
    WindowControllerPtr controller;
    try {
        // A settings window that can't be made is logged and reported; nothing is kept.
        controller = m_services.windows.makeSettingsWindow(m_proxy);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("opening the settings window: ") + util::describe(error));
        displayFailure(FailureNotice::of(QStringLiteral("Tarnvik couldn't open its settings"), error));
        return;
    }
    controller->showWindow();
    controller->setCloseHandler([self = QPointer(this)](WindowController& closing) {
        if (self)
            self->removeWindowController(closing);
    });
    appendWindowController(std::move(controller));
}

// Notifications

void AppCoordinator::displayNotification(QString title, QString body, std::optional<QUrl> url)
{
    // leaveOut: if notifications are refused, nothing is shown.
    postNotification(makeNotificationRequest(title, body, url), WhenRefused::leaveOut);
}

void AppCoordinator::displayFailure(FailureNotice notice)
{
    // showAlert: a refused failure still reaches the user as an alert.
    postNotification(
        makeNotificationRequest(notice.title, notice.reason, std::nullopt), WhenRefused::showAlert);
}

platform::NotificationRequest AppCoordinator::makeNotificationRequest(
    const QString& title, const QString& body, const std::optional<QUrl>& url)
{
    platform::NotificationRequest request;
    // Each request gets a unique identifier ending in an uppercase UUID without braces.
    request.identifier = QStringLiteral("com.tarnvik.desktop.notification-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    request.title = title;
    request.body = body;
    // The URL is stored fully encoded under "url" and read back in didReceive.
    if (url)
        request.userInfo.insert(QStringLiteral("url"), url->toString(QUrl::FullyEncoded));
    return request;
}

QCoro::Task<> AppCoordinator::postNotification(platform::NotificationRequest request, WhenRefused whenRefused)
{
    const QPointer self(this);
    platform::NotificationCenter* center = m_services.desktop.notificationCenter.get();
    // Kept for the alert: the request goes to the centre.
    const QString title = request.title;
    const QString body = request.body;
    try {
        // Authorized: the request is handed to the centre and nothing else happens.
        if (co_await center->requestAuthorization()) {
            co_await center->add(std::move(request));
            co_return;
        }
        if (whenRefused == WhenRefused::leaveOut)
            co_return;
    } catch (const std::exception& error) {
        // Any exception, from authorization or from add, falls through to the alert, for either
        // WhenRefused.
        logger().error(QStringLiteral("requesting notification permission: ") + util::describe(error));
    }
    // The desktop shows no notification: the words reach the user all the same.
    if (self)
        m_services.windows.showAlert(title, body);
}

platform::PresentationOptions AppCoordinator::willPresent(const platform::NotificationRequest& request)
{
    logger().debug(QStringLiteral("willPresent: ") + request.description());
    // Every notification is presented with a banner, a sound and a badge.
    return {platform::PresentationOption::banner, platform::PresentationOption::sound,
        platform::PresentationOption::badge};
}

void AppCoordinator::didReceive(const platform::NotificationResponse& response)
{
    logger().debug(QStringLiteral("didReceive: ") + response.description());
    // Only the default action, the notification itself being clicked, opens anything.
    if (response.actionIdentifier != platform::NotificationResponse::defaultActionIdentifier) {
        logger().debug(QStringLiteral("Unhandled notification action: ") + response.actionIdentifier);
        return;
    }
    const QVariant value = response.userInfo.value(QStringLiteral("url"));
    if (value.typeId() != QMetaType::QString)
        return;
    // A value that isn't a string, that fails strict parsing or that has no scheme is ignored.
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return;
    // Opened 200 ms later through the scheduler, with this as the context of the call.
    m_services.scheduler.schedule(std::chrono::milliseconds(200), this, [this, url] { open(url); });
}

void AppCoordinator::open(const QUrl& url)
{
    // Local files are selected in the file viewer; other URLs open through openExternalUrl.
    if (url.isLocalFile())
        reveal(url);
    else
        openExternalUrl(*m_services.desktop.workspace, m_proxy, url);
}

QCoro::Task<> AppCoordinator::reveal(QUrl file)
{
    // Made before the co_await: g++ 12 cannot build a braced list inside one.
    QList<QUrl> files {file};
    const QPointer self(this);
    try {
        co_await m_services.desktop.workspace->activateFileViewerSelecting(std::move(files));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("showing %1: %2").arg(file.toLocalFile(), util::describe(error)));
        // Shown as "couldn't show" followed by the file's name in curly quotes.
        if (self)
            displayFailure(FailureNotice::of(
                QStringLiteral("Tarnvik couldn't show \u201c%1\u201d").arg(file.fileName()), error));
    }
}

// The updater

QUrl AppCoordinator::feedUrl()
{
    // Staff sessions follow the beta feed; non-staff users and a signed-out program follow the
    // release feed.
    return m_session && m_session->isStaff() ? m_settings.betaFeedUrl : m_settings.releaseFeedUrl;
}

void AppCoordinator::didFindValidUpdate(const platform::AppcastItem& item)
{
    logger().debug(
        QStringLiteral("didFindValidUpdate: %1 (%2)").arg(item.displayVersionString, item.version));
    m_proxy.setUpdateAvailable(true);
}

void AppCoordinator::didNotFindUpdate()
{
    logger().debug(QStringLiteral("didNotFindUpdate"));
}

void AppCoordinator::didFinishUpdateCycle(platform::UpdateCheck check)
{
    logger().debug(QStringLiteral("didFinishUpdateCycle: ") + platform::describe(check));
}

void AppCoordinator::didAbort(const platform::DesktopError& error)
{
    // An update server out of reach is the usual state of a machine offline, nothing to act on.
    if (error.kind() == platform::DesktopErrorKind::updateServerUnreachable)
        logger().debug(QStringLiteral("didAbort: ") + error.message());
    else
        logger().error(QStringLiteral("didAbort: ") + error.message());
}

bool AppCoordinator::shouldShowScheduledUpdate(
    const platform::AppcastItem& item, platform::ApplicationFocus focus)
{
    logger().debug(QStringLiteral("shouldShowScheduledUpdate: %1 (%2), immediateFocus? %3")
                       .arg(item.displayVersionString, item.version,
                           focus == platform::ApplicationFocus::immediate ? QStringLiteral("true")
                                                                          : QStringLiteral("false")));
    // Every scheduled update is declined, whatever the item or focus; the menu's update flag is
    // set by didFindValidUpdate and willShowUpdate.
    return false;
}

void AppCoordinator::willShowUpdate(
    platform::UpdatePresentation presentation, const platform::AppcastItem& item, platform::UpdateCheck check)
{
    logger().debug(
        QStringLiteral("willShowUpdate: handleShowingUpdate? %1, %2 (%3), state: %4")
            .arg(presentation == platform::UpdatePresentation::shownByUpdater ? QStringLiteral("true")
                                                                              : QStringLiteral("false"),
                item.displayVersionString, item.version, platform::describe(check)));
    // Checks the user started don't set the flag here.
    if (check != platform::UpdateCheck::userInitiated)
        m_proxy.setUpdateAvailable(true);
}

void AppCoordinator::willFinishUpdateSession()
{
    logger().debug(QStringLiteral("willFinishUpdateSession"));
    // The flag is cleared when the updater's session ends.
    m_proxy.setUpdateAvailable(false);
}

} // namespace tarnvik::app
