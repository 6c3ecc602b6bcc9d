#pragma once

#include "Platform/Camera/CameraPreview.h"
#include "Tarnvik/AppServices/RecordingOwner.h"
#include "Tarnvik/CanvasWindow/CanvasDialogs.h"
#include "Tarnvik/CanvasWindow/CanvasRecordingEngine.h"
#include "Tarnvik/CanvasWindow/CanvasToolbarPresenter.h"
#include "Tarnvik/CanvasWindow/CanvasWindowModel.h"
#include "Tarnvik/CanvasWindow/CanvasWindowPinning.h"
#include "Tarnvik/WindowKit/HostingWindowController.h"
#include "Tarnvik/WindowKit/WindowEditedMark.h"
#include "Tarnvik/WindowKit/WindowFrameAutosave.h"
#include "Util/FileStore.h"

#include <QCoro/QCoroTask>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

namespace tarnvik::auth {
class Session;
}

namespace tarnvik::platform {
class WindowSystem;
}

namespace tarnvik::app {

class AppProxy;
class ScreenRecorderEngineError;

// What a canvas window is made with: the files, the clock, the devices, the engine, the dialogs, the
// window system and the camera bubble's picture. Tests replace the engine, the dialogs, the clock, the
// window system and the camera picture.
struct CanvasWindowServices {
    util::FileStore fileStore;
    util::Scheduler* scheduler = nullptr;
    std::function<std::unique_ptr<recorder::DeviceManager>()> makeDeviceManager;
    CanvasEngineFactory makeEngine;
    std::function<std::shared_ptr<CanvasDialogs>(HostingWindowController& controller)> makeDialogs;
    // Keeps the window on every desktop while it records.
    std::shared_ptr<platform::WindowSystem> windowSystem;
    std::function<std::unique_ptr<platform::CameraPreview>()> makeCameraPreview;

    // The machine's devices and displays, the real engine, the window's own dialogs.
    static CanvasWindowServices system();
};

// The canvas window: a slideshow the user builds and records as a movie. It owns the slideshow and its
// draft writer, lays out the toolbar for the selection and the recording state, marks its title as
// edited ("Canvas*") while a slide holds an object, offers to restore the last draft, runs the
// countdown into a recording of the canvas's region of the screen through the capture engine, and
// hands the finished movie to the upload window through the action proxy.
//
// A recording never gets lost: a stop during the 0.25 s before the engine starts cancels the start, an
// engine still running is stopped before another replaces it, every engine's finished movie goes to
// the upload (also one still being finished when the next recording starts), closing the window
// during a recording asks first and, confirmed, stops it and closes once its movie has gone to the
// upload, and an engine that fails returns the slideshow to editing and tells the user why.
//
// Nor does the draft: what the writer still holds back is written when the window is asked to close
// and before the program ends (its end waits for the draft as for the movies); a draft that cannot be
// saved is told to the user, once until a save works again; only the explicit "No, delete and start
// fresh" deletes a draft found at opening. Main thread only.
class CanvasRecorderWindowController final : public HostingWindowController, public RecordingOwner {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds recordingStartDelay {250};

    CanvasRecorderWindowController(
        std::shared_ptr<auth::Session> session, AppProxy& proxy, CanvasWindowServices services);
    ~CanvasRecorderWindowController() override;

    recorder::Slideshow& slideshow() const { return *m_model->slideshow(); }
    recorder::SlideshowWriter& writer() const { return m_model->writer(); }
    CanvasWindowModel& canvasModel() const { return *m_model; }
    CanvasToolbarPresenter& presenter() const { return *m_presenter; }
    // Whether an engine was made and has not reported its end yet.
    bool hasRecordingEngine() const { return !m_recordings.isEmpty(); }

    // The countdown or the recording runs.
    bool isRecording() const override;
    // Ends the countdown or the recording; `finished` runs once the engine has reported its movie and
    // the draft is on disk.
    void finishRecording(std::function<void()> finished) override;

    // Shows the window; the first time, a draft left by an earlier window is offered then, over it.
    void showWindow() override;

    // What a click on the toolbar item does; "Unhandled toolbar identifier: " for one it does not know.
    void performToolbarItem(const QString& identifier);

    // The region a recording covers: the canvas (in the window's content) on the screen, in points with
    // the origin at the top left of the desktop.
    static QRectF captureRegion(const QPoint& contentOrigin, const QRectF& canvasRect);

protected:
    bool windowShouldClose() override;

private:
    class EngineReports;

    static std::unique_ptr<CanvasWindowModel> makeModel(CanvasWindowServices& services);
    void grantDeviceAccess();
    void subscribeToSlideshow();
    void selectionDidChange();
    void slideshowStateDidChange(const recorder::SlideshowState& state);
    void startRecording();
    void stopRecordingEngine();
    void recordingDidStart(const CanvasRecordingEngine* engine);
    void recordingDidFinish(const CanvasRecordingEngine* engine, const QUrl& url);
    void recordingDidFail(const CanvasRecordingEngine* engine, const ScreenRecorderEngineError& error);
    void recordingDidEnd(const CanvasRecordingEngine* engine);
    void uploadRecording(const QUrl& url);
    QCoro::Task<> checkForDraft();
    QCoro::Task<> selectImage();
    QCoro::Task<> confirmClose();
    QCoro::Task<> confirmStopAndClose();
    QCoro::Task<> deleteDraftAndClose();
    QCoro::Task<> tellRecordingFailed(QString reason);
    QCoro::Task<> tellDraftNotSaved(QString reason);

    std::shared_ptr<auth::Session> m_session;
    AppProxy& m_proxy;
    CanvasWindowServices m_services;
    CanvasWindowModel* m_model = nullptr;
    // The title's modified sign: shown while some slide holds an object.
    std::unique_ptr<WindowEditedMark> m_editedMark;
    std::unique_ptr<WindowFrameAutosave> m_frameAutosave;
    std::unique_ptr<CanvasWindowPinning> m_pinning;
    std::unique_ptr<CanvasToolbarPresenter> m_presenter;
    std::shared_ptr<CanvasDialogs> m_dialogs;
    // The engine of the recording running now; none once it was asked to stop.
    std::shared_ptr<CanvasRecordingEngine> m_engine;
    // Every engine that has not reported its end yet, the current one's last, each with its reports:
    // engines hold their delegate weakly, and a movie still being finished must reach the upload.
    QList<std::shared_ptr<EngineReports>> m_recordings;
    // Present from the move into recording until the delayed start runs; destroying it cancels the start.
    std::unique_ptr<QObject> m_pendingStart;
    // The user asked to close while a recording ran: the window closes once its movie is handed on.
    bool m_closesAfterRecording = false;
    // The user confirmed, with the recording's question, that the slides' work may go.
    bool m_isWorkGivenUp = false;
    // A draft save failed and the user was told; the next failure is told once a save worked again.
    bool m_isDraftFailureTold = false;
    // The close was confirmed (or needs no question) and the draft is gone: the window may go.
    bool m_mayClose = false;
    bool m_isConfirmingClose = false;
    bool m_hasCheckedForDraft = false;
    // Who waits until every engine has reported its end.
    std::vector<std::function<void()>> m_finishWaiters;
};

} // namespace tarnvik::app
