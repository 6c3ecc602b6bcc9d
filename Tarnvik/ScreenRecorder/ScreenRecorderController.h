#pragma once

#include "Tarnvik/AppServices/ScreenRecorderControlling.h"
#include "Tarnvik/ScreenRecorder/CameraWindowController.h"
#include "Tarnvik/ScreenRecorder/RecordingWindows.h"
#include "Tarnvik/ScreenRecorder/RegionCameraOffset.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderConfigurationWindowController.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderControlsWindowController.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderServices.h"
#include "Tarnvik/ScreenRecorder/ScreenRegionPickerWindow.h"
#include "Tarnvik/WindowKit/ViewRelease.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace tarnvik::auth {
class Session;
}

namespace tarnvik::app {

class AppProxy;

// Runs one screen or GIF recording, from the tray's command to the finished file handed on for
// upload. It owns the recorder model and the four windows around a recording, and lays them out as
// the model changes:
//   - the configuration panel before a movie recording (centred on its screen for the whole screen,
//     on the region otherwise);
//   - the region picker over the screen of that panel, for a region;
//   - the recording controls while recording, and for a GIF already before, below the region (at the
//     bottom of the screen for the whole screen);
//   - the camera bubble while a camera is on, 8 points in from the region's (or the screen's)
//     bottom-left corner at first, then where the user leaves it in relation to the region.
// A finished recording goes to the proxy as uploadRecording and the controller ends itself through its
// close handler; so does a canceled one (without upload) and closing the panel, the picker or the GIF's
// controls while nothing is recorded. The controls are a running recording's only way to stop it:
// closing them (the window manager's close) stops the recording, which then ends as a finished one;
// closing the picker leaves it running with the controls. A recording that fails brings the windows
// back as before it started, with the reason shown. Main thread only.
class ScreenRecorderController final : public QObject, public ScreenRecorderControlling {
    Q_OBJECT

public:
    using Mode = ScreenRecorderConfiguration::Mode;

    ScreenRecorderController(std::shared_ptr<auth::Session> session, AppProxy& proxy, Mode mode,
        const ScreenRecorderServices& services, QObject* parent = nullptr);
    // Writes "*** deinit: <…>" to standard output.
    ~ScreenRecorderController() override;

    Mode mode() const override { return m_screenRecorder->mode(); }
    // Takes every window off the screen, without closing it.
    void hideWindows() override;
    void setCloseHandler(std::function<void()> handler) override { m_closeHandler = std::move(handler); }
    bool isRecording() const override;
    // From here on no window shows again; the controller ends itself once its recording has ended.
    void finishRecording(std::function<void()> finished) override;

    ScreenRecorder& screenRecorder() const { return *m_screenRecorder; }
    ScreenRecorderConfigurationWindowController* configurationWindowController() const
    {
        return m_configurationWindowController.get();
    }
    ScreenRecorderControlsWindowController* controlsWindowController() const
    {
        return m_controlsWindowController.get();
    }
    ScreenRegionPickerWindow* regionPickerWindow() const { return m_regionPickerWindow.get(); }
    // Made on first use.
    CameraWindowController& cameraWindowController();
    const RegionCameraOffset& cameraOffset() const { return m_cameraOffset; }

private:
    void requestPermissions();
    QCoro::Task<> checkAccess();
    void subscribe();
    void close();

    void recordingStateDidChange();
    void handleFinishedRecording(const QUrl& url);
    // The recording has ended (or there is none to wait for): every window off the screen, the close
    // handler, and whoever waited for the end told.
    void endFinishing();

    void updateWindows();
    void showFullScreenWindows();
    void showRegionWindows();
    void showGifWindows();
    void showConfiguration();
    void showRegionPicker();
    void showControls();
    void showRecordingControls();
    // The panels and the bubble go above a region picker shown after them.
    void raisePanels();

    void cameraDidChange(const recorder::MediaDevice& camera);
    void hideCamera();
    void placeCamera(const RegionCameraOffset& offset);
    RegionCameraOffset measureCameraOffset();

    void regionDidChange();
    void drawingRegionDidChange(bool drawing);
    void cameraDraggingDidChange(bool dragging);
    QCoro::Task<> promptForAudioDriver();

    void windowWillClose(QWindow& window);
    void configurationScreenDidChange();
    void fitRegionPickerToScreen();

    std::function<void()> m_closeHandler;
    std::shared_ptr<auth::Session> m_session;
    AppProxy& m_proxy;
    ScreenRecorderServices m_services;
    std::shared_ptr<ScreenRecorder> m_screenRecorder;
    // Declared after the recorder their views show: each view is released before the recorder goes.
    ViewPtr<ScreenRecorderConfigurationWindowController> m_configurationWindowController;
    ViewPtr<ScreenRecorderControlsWindowController> m_controlsWindowController;
    ViewPtr<ScreenRegionPickerWindow> m_regionPickerWindow;
    ViewPtr<CameraWindowController> m_cameraWindowController;
    RegionCameraOffset m_cameraOffset = RegionCameraOffset::defaultOffset();
    // Told to finish: no window shows again, and the end of the recording ends the controller.
    bool m_isFinishing = false;
    std::vector<std::function<void()>> m_finishWaiters;
};

} // namespace tarnvik::app
