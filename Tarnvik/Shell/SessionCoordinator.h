#pragma once

#include "Recorder/Upload/RecorderDestination.h"
#include "Tarnvik/AppServices/Actions.h"
#include "Tarnvik/Shell/Coordinator.h"
#include "Tarnvik/Shell/ShellServices.h"
#include "Tarnvik/Shell/WindowFactory.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tarnvik::app {

class AppProxy;
class MediaAccess;
class RecordingOwner;
class ScreenRecorderControlling;

// Runs while a user is signed in: opens and owns the screen recorder (one at a time), the canvas
// window (one, reused) and the upload windows (one per file), keeps the application an accessory
// whenever none of its windows is open, and understands the application's own URLs.
//
// A screen recorder replaced by one of the other mode is not dropped while it records: it is told to
// finish, kept until its recording has ended, and its file goes to the upload like every finished one.
class SessionCoordinator final : public Coordinator {
    Q_OBJECT

public:
    using Action = SessionAction;

    SessionCoordinator(const ShellServices& services, std::shared_ptr<auth::Session> session, AppProxy& proxy,
        QObject* parent = nullptr);

    void start() override;
    void stop() override;
    // Opens the tray menu.
    void reopen() override;
    // "tarnvik://record?series_id=…" (also with "tarnvik-macos") makes the series the destination of the
    // next upload window and opens the tray menu; an id with control characters is refused, in words. A
    // web URL of another scheme opens in the browser.
    void handleURL(const QUrl& url) override;

    void handle(const SessionAction& action);

    const std::shared_ptr<auth::Session>& session() const { return m_session; }
    const std::optional<recorder::RecorderDestination>& recordingDestination() const
    {
        return m_recordingDestination;
    }
    ScreenRecorderControlling* screenRecorderController() const { return m_screenRecorderController.get(); }
    // Every owner of a recording it keeps: the screen recorder, those replaced but still finishing, and
    // the windows that record (the canvas window).
    QList<RecordingOwner*> recordingOwners() const;

private:
    // Logs what can be recorded with; touches nothing of the coordinator, which may go meanwhile.
    static QCoro::Task<> checkMediaAccess(MediaAccess& access);
    void activateApp(std::function<void()> then);
    void recordScreen(ScreenRecorderConfiguration::Mode mode);
    // Lets the screen recorder go once it has finished what it records.
    void releaseScreenRecorder();
    void recordCanvas();
    void openUploadWindow(const QUrl& fileUrl, UploadSource source);
    void selectFile();
    void show(WindowControllerPtr controller);
    // Logs "opening <window>: …" and tells the user "Tarnvik couldn't open <shownAs>" with the reason.
    void tellOpeningFailed(const QString& window, const QString& shownAs, const std::exception& error);
    void windowControllersDidUpdate();
    void updateAppActivationPolicy();

    const ShellServices& m_services;
    std::shared_ptr<auth::Session> m_session;
    AppProxy& m_proxy;
    std::shared_ptr<ScreenRecorderControlling> m_screenRecorderController;
    // Replaced by a recorder of the other mode, kept until their recordings have ended.
    QList<std::shared_ptr<ScreenRecorderControlling>> m_finishingScreenRecorders;
    std::optional<recorder::RecorderDestination> m_recordingDestination;
    // From start() to stop(); a stopped coordinator opens no more windows.
    bool m_isRunning = false;
};

} // namespace tarnvik::app
