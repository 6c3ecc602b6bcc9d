#pragma once

#include "Platform/Desktop/NotificationCenter.h"
#include "Platform/Desktop/Updater.h"
#include "Tarnvik/AppServices/Actions.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/Shell/Coordinator.h"
#include "Tarnvik/Shell/ShellServices.h"
#include "Tarnvik/Shell/StatusMenu.h"
#include "Util/DeleteLater.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>

namespace tarnvik::app {

class RecordingOwner;

// The one object at the top of the running application. Its creation runs the whole start-up; then
// it owns the session, the tray menu, the action proxy, the settings windows and the one running
// coordinator, and handles every action. It also answers the updater and hears notification clicks.
//
// It ends the program in order: Quit asks first while something records; then every recording is
// stopped and its file finished (a movie with its index in front), and only then is the main loop asked
// to quit. A request from outside (a termination signal, the session's end) ends the same way without
// asking. While the program ends no upload window opens: the files stay in the recordings folder.
class AppCoordinator final : public QObject,
                             public WindowCoordinating,
                             public platform::UpdaterDelegate,
                             public platform::NotificationCenterDelegate {
    Q_OBJECT

public:
    using Action = AppAction;

    // How the program is asked to end.
    enum class ProgramEnd {
        // Quit from the menu: the user is asked first while something records.
        quitCommand = 1,
        // A termination signal or the end of the session: nobody to ask.
        endRequest,
    };
    // How long the end waits for the windows' files (movies, the canvas draft) to be finished before it
    // quits regardless.
    static constexpr std::chrono::seconds recordingsFinishTimeout {10};

    AppCoordinator(ShellServices services, ShellSettings settings, QObject* parent = nullptr);
    ~AppCoordinator() override;

    // The dispatcher; main thread only.
    void handle(const AppAction& action);

    // Brings the application forward, then runs `then` (see platform::activateApp).
    void activateApp(std::function<void()> then);
    // Ends the program in order (see above); a request while the end is under way changes nothing, but
    // an end request goes ahead while the Quit question is still open.
    void endProgram(ProgramEnd end);
    // Whether the main loop may quit now: the end has finished the recordings. Until then a quit that
    // the platform asks for (the session manager's) is to be turned into endProgram().
    bool mayQuit() const { return m_endPhase == EndPhase::quitting; }

    // Replaces the running coordinator by the one the session calls for. A sign-in window that opens
    // shows `signInMessage`, when there is one.
    void startCoordinator(const QString& signInMessage = {});
    // Takes the session of a sign-in and stores it; when it cannot be stored, the user is told that the
    // next start will ask them to sign in again.
    void didSignIn(std::shared_ptr<auth::Session> session);
    // The service stopped accepting the session: the sign-in is forgotten on this computer and the
    // sign-in window says why.
    QCoro::Task<> sessionDidBecomeUnauthorized(std::shared_ptr<auth::Session> session);
    void showSettingsWindow();

    // Notifications: posting, the request, and opening what a clicked one points to. Where the desktop
    // cannot show one, the title and body are shown in an alert instead.
    void displayNotification(QString title, QString body, std::optional<QUrl> url);
    // Tells the user of a failure: a notification, or an alert where notifications are refused or
    // cannot be shown.
    void displayFailure(FailureNotice notice);
    static platform::NotificationRequest makeNotificationRequest(
        const QString& title, const QString& body, const std::optional<QUrl>& url);
    // A notification while the application is in front shows as banner, with sound and badge.
    platform::PresentationOptions willPresent(const platform::NotificationRequest& request) override;
    void didReceive(const platform::NotificationResponse& response);
    // A file is shown in the file manager, a web address opened in the browser; nothing else.
    void open(const QUrl& url);

    AppProxy& proxy() { return m_proxy; }
    StatusMenu& statusMenu() { return m_statusMenu; }
    Coordinator* coordinator() const { return m_coordinator.get(); }
    const std::shared_ptr<auth::Session>& session() const { return m_session; }

    // The updater's questions and reports.
    QUrl feedUrl() override;
    void didFindValidUpdate(const platform::AppcastItem& item) override;
    void didNotFindUpdate() override;
    void didFinishUpdateCycle(platform::UpdateCheck check) override;
    void didAbort(const platform::DesktopError& error) override;
    bool supportsGentleScheduledUpdateReminders() override { return true; }
    bool shouldShowScheduledUpdate(
        const platform::AppcastItem& item, platform::ApplicationFocus focus) override;
    void willShowUpdate(platform::UpdatePresentation presentation, const platform::AppcastItem& item,
        platform::UpdateCheck check) override;
    void willFinishUpdateSession() override;

signals:
    // The recordings have ended and the main loop is asked to quit now.
    void quitting();

private:
    enum class EndPhase {
        running = 1,
        askingToQuit,
        finishingRecordings,
        quitting,
    };

    void setup();
    void startCrashReporter();
    void setupUpdater();
    void subscribeToProxyActions();
    void showMainMenu();
    // What happens when the user does not allow notifications: an ordinary one is left out, a failure is
    // shown in an alert.
    enum class WhenRefused {
        leaveOut = 1,
        showAlert,
    };
    QCoro::Task<> postNotification(platform::NotificationRequest request, WhenRefused whenRefused);
    QCoro::Task<> signOut(std::shared_ptr<auth::Session> session);
    QCoro::Task<> saveSession(std::shared_ptr<auth::Session> session);
    // Makes `session` the current one and listens for its end.
    void setSession(std::shared_ptr<auth::Session> session);
    void tellSessionNotKept(const std::exception& error);
    QCoro::Task<> reveal(QUrl file);
    QCoro::Task<> endInOrder(ProgramEnd end);
    QList<RecordingOwner*> recordingOwners() const;

    ShellServices m_services;
    ShellSettings m_settings;
    std::shared_ptr<auth::Session> m_session;
    util::LaterPtr<Coordinator> m_coordinator;
    AppProxy m_proxy;
    StatusMenu m_statusMenu;
    std::unique_ptr<platform::Updater> m_updaterController;
    EndPhase m_endPhase = EndPhase::running;
};

} // namespace tarnvik::app
