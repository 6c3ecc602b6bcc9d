/*
 * Runs one recording by reacting to the ScreenRecorder model. The constructor writes optimistic
 * permission values, starts an access check that is not awaited, and subscribes to the model's
 * signals; most handlers act through dispatchToMain on a later turn. updateWindows picks a layout
 * from the selection and the mode, and each layout creates, reuses or releases the window
 * controllers it needs. State changes, window closes and finishRecording all lead to endFinishing,
 * which hides the windows, calls the close handler and then tells the waiters. m_isFinishing and
 * m_cameraOffset are the state these paths share.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorderController.h"

#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/AppServices/MediaAccess.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/WindowKit/Screens.h"
#include "Tarnvik/WindowKit/WindowPlacement.h"
#include "Util/MainThread.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <cstdio>

namespace tarnvik::app {

using recorder::DeviceManager;
using recorder::MediaDevice;
using Selection = ScreenRecorderConfiguration::Selection;

namespace {

std::optional<quint32> displayOf(const QWindow& window)
{
    // A window without a screen gives nullopt; otherwise the result is Screens::displayID for that
    // screen.
    return window.screen() ? Screens::displayID(*window.screen()) : std::nullopt;
}

} // namespace

// The recorder is made in the initializer list so requestPermissions can use it.
// requestPermissions runs before subscribe, so the optimistic values are written before any
// handler is connected.
ScreenRecorderController::ScreenRecorderController(std::shared_ptr<auth::Session> session, AppProxy& proxy,
    Mode mode, const ScreenRecorderServices& services, QObject* parent)
    : QObject(parent), m_session(std::move(session)), m_proxy(proxy), m_services(services),
      m_screenRecorder(ScreenRecorder::make(mode, services.makeEnvironment()))
{
    requestPermissions();
    subscribe();
}

ScreenRecorderController::~ScreenRecorderController()
{
    util::printLine(
        QString::asprintf("*** deinit: <ScreenRecorderController: %p>", static_cast<const void*>(this)));
}

CameraWindowController& ScreenRecorderController::cameraWindowController()
{
    // subscribe calls this during construction, so the bubble controller exists from then on.
    if (!m_cameraWindowController)
        m_cameraWindowController.reset(
            new CameraWindowController(m_services.makeCameraPreview(), *m_services.windowSystem));
    return *m_cameraWindowController;
}

void ScreenRecorderController::requestPermissions()
{
    // Optimistic at first, one value at a time: a movie starts with camera and microphone on, a GIF
    // with both off. The check below corrects what the machine does not allow.
    DeviceManager& devices = *m_screenRecorder->deviceManager();
    const bool isMovie = m_screenRecorder->mode() == Mode::video;
    // Each device is read again after each set, so the second change starts from what the manager
    // stored and not from the earlier local copy.
    MediaDevice camera = devices.camera();
    camera.isAuthorized = true;
    devices.setCamera(camera);
    camera = devices.camera();
    camera.isOn = isMovie;
    devices.setCamera(camera);
    MediaDevice microphone = devices.microphone();
    microphone.isAuthorized = true;
    devices.setMicrophone(microphone);
    microphone = devices.microphone();
    microphone.isOn = isMovie;
    devices.setMicrophone(microphone);
    m_screenRecorder->setScreenRecordingAuthorized(true);
    // The returned task is not awaited: construction goes on and the result lands later.
    checkAccess();
}

QCoro::Task<> ScreenRecorderController::checkAccess()
{
    // The guard shows whether the controller was destroyed during the await. The shared_ptr copy
    // keeps the recorder alive for the rest of the coroutine.
    QPointer self(this);
    const std::shared_ptr<ScreenRecorder> recorder = m_screenRecorder;
    MediaAccess& access = m_services.mediaAccess;
    const MediaAccessStatus status = co_await access.checkAccess();
    if (!self)
        co_return;
    // A kind of device with none listed has nothing to refuse: its section says "No … available".
    DeviceManager& devices = *recorder->deviceManager();
    MediaDevice camera = devices.camera();
    // Example: access refused with two cameras listed gives false; access refused with no camera
    // listed gives true.
    camera.isAuthorized = status.camera || devices.cameras().isEmpty();
    devices.setCamera(camera);
    MediaDevice microphone = devices.microphone();
    microphone.isAuthorized = status.microphone || devices.microphones().isEmpty();
    devices.setMicrophone(microphone);
    // Screen capture has no such exception and takes the checked value as it is.
    recorder->setScreenRecordingAuthorized(status.screenCapture);
}

void ScreenRecorderController::subscribe()
{
    ScreenRecorder* recorder = m_screenRecorder.get();
    // 1. The state, on a later turn: windows are never closed inside the click that changed it.
    connect(recorder, &ScreenRecorder::stateChanged, this,
        [this] { util::dispatchToMain(this, [this] { recordingStateDidChange(); }); });
    // 2. The camera choice, at once.
    util::subscribe(recorder->deviceManager(), &DeviceManager::camera, &DeviceManager::cameraChanged, this,
        [this](const MediaDevice& camera) { cameraDidChange(camera); });
    // 3. The selection, each new value once, on a later turn.
    connect(recorder, &ScreenRecorder::selectionChanged, this,
        [this, last = recorder->selection()](Selection selection) mutable {
            // std::exchange stores the new value and returns the old one, so a repeated fullScreen
            // after fullScreen schedules nothing. last starts at the value held when subscribing.
            if (std::exchange(last, selection) != selection)
                util::dispatchToMain(this, [this] { updateWindows(); });
        });
    // 4. The region, on a later turn.
    connect(recorder, &ScreenRecorder::regionRectChanged, this,
        [this] { util::dispatchToMain(this, [this] { regionDidChange(); }); });
    // 5. Whether the region is being drawn, each new value once, at once.
    connect(recorder, &ScreenRecorder::isDrawingRegionChanged, this,
        [this, last = recorder->isDrawingRegion()](bool drawing) mutable {
            if (std::exchange(last, drawing) != drawing)
                drawingRegionDidChange(drawing);
        });
    // The handler above fires only on a change, so the current value is applied once here. If a
    // drag is already under way, the offset is measured now.
    drawingRegionDidChange(recorder->isDrawingRegion());
    // 6. System audio switched on, on a later turn.
    connect(recorder, &ScreenRecorder::includeSystemAudioChanged, this, [this](bool include) {
        // Switching system audio off schedules nothing, including the off that
        // promptForAudioDriver sets itself.
        if (include)
            util::dispatchToMain(this, [this] { promptForAudioDriver(); });
    });
    // 7. Whether the bubble is being dragged, each new value once, at once.
    CameraWindowController& camera = cameraWindowController();
    connect(&camera, &CameraWindowController::isDraggingChanged, this,
        [this, last = camera.isDragging()](bool dragging) mutable {
            if (std::exchange(last, dragging) != dragging)
                cameraDraggingDidChange(dragging);
        });
    // The same as for drawing: the bubble's present dragging state is applied once.
    cameraDraggingDidChange(camera.isDragging());
    // The current values of 1, 3, 4 and 6, in that order, on a later turn.
    util::dispatchToMain(this, [this] {
        // Deferred like their handlers, so the first layout runs only after the constructor has
        // returned.
        recordingStateDidChange();
        updateWindows();
        regionDidChange();
        if (m_screenRecorder->includeSystemAudio())
            promptForAudioDriver();
    });
}

void ScreenRecorderController::close()
{
    // Without a handler nothing happens.
    if (m_closeHandler)
        m_closeHandler();
}

bool ScreenRecorderController::isRecording() const
{
    return m_screenRecorder->isRecording();
}

void ScreenRecorderController::finishRecording(std::function<void()> finished)
{
    // Each call adds a waiter, so two callers are both told when endFinishing runs.
    m_finishWaiters.push_back(std::move(finished));
    m_isFinishing = true;
    // The windows go before any stop. m_isFinishing then keeps the idle and recording cases from
    // laying them out again.
    hideWindows();
    // A running recording is stopped, and its finished state ends the controller. One already
    // finishing is simply awaited. With neither, no state change will come, so endFinishing is
    // scheduled directly.
    if (m_screenRecorder->isRecording())
        m_screenRecorder->stopRecording();
    else if (!m_screenRecorder->isFinishingRecording())
        util::dispatchToMain(this, [this] { endFinishing(); });
}

void ScreenRecorderController::endFinishing()
{
    hideWindows();
    close();
    // Taken first: a waiter may let the last owner of this controller go.
    for (const std::function<void()>& waiter : std::exchange(m_finishWaiters, {}))
        waiter();
}

void ScreenRecorderController::recordingStateDidChange()
{
    const ScreenRecorderState& state = m_screenRecorder->state();
    logger().debug(QStringLiteral("recordingStateDidChange: ") + state.description());
    switch (state.kind) {
    case ScreenRecorderState::Kind::finished:
        // A finished recording is handed on for upload and then ends the controller, whether or
        // not finishRecording was called.
        handleFinishedRecording(state.url);
        endFinishing();
        return;
    case ScreenRecorderState::Kind::idle:
        // Back at idle without finishing, for example after a start that failed, the windows are
        // laid out again.
        if (m_isFinishing)
            endFinishing();
        else
            updateWindows();
        return;
    case ScreenRecorderState::Kind::recording:
        // Started in a window still on screen as the controller was told to finish.
        if (m_isFinishing)
            m_screenRecorder->stopRecording();
        else
            showRecordingControls();
        return;
    // A canceled recording ends the controller without an upload.
    case ScreenRecorderState::Kind::recordingCanceled:
        endFinishing();
        return;
    case ScreenRecorderState::Kind::finishingRecording:
        // Stopping is still under way; the finished or canceled state that follows does the rest.
        return;
    }
}

void ScreenRecorderController::handleFinishedRecording(const QUrl& url)
{
    logger().debug(QStringLiteral("Recording finished at ") + url.toString());
    m_proxy.perform(AppAction::session(SessionAction::uploadRecording(url)));
}

void ScreenRecorderController::hideWindows()
{
    // The bubble controller is asked for, which creates it if it is absent; the others are hidden
    // only when they exist.
    cameraWindowController().window().hide();
    if (m_controlsWindowController)
        m_controlsWindowController->window().hide();
    if (m_configurationWindowController)
        m_configurationWindowController->window().hide();
    if (m_regionPickerWindow)
        m_regionPickerWindow->hide();
}

void ScreenRecorderController::updateWindows()
{
    // The whole screen gets the panel layout in either mode; only a region splits into the movie
    // and GIF layouts.
    if (m_screenRecorder->selection() == Selection::fullScreen)
        showFullScreenWindows();
    else if (m_screenRecorder->mode() == Mode::video)
        showRegionWindows();
    else
        showGifWindows();
}

void ScreenRecorderController::showFullScreenWindows()
{
    showConfiguration();
    // The whole screen needs neither the picker nor the controls before recording, so both are
    // released.
    m_regionPickerWindow.reset();
    m_controlsWindowController.reset();
    QWindow& panel = m_configurationWindowController->window();
    // The bubble goes 8 points in from the bottom-left of the panel's screen, or of its own screen
    // when the panel has none.
    QScreen* screen = panel.screen() ? panel.screen() : cameraWindowController().window().screen();
    WindowPlacement::move(cameraWindowController().window(), Anchor::bottomLeft, screen, 8);
    if (panel.screen())
        WindowPlacement::positionCenteredIn(panel, QRectF(panel.screen()->geometry()), 0);
    m_configurationWindowController->showWindow();
}

void ScreenRecorderController::showRegionWindows()
{
    // The panel is made first because showRegionPicker takes its screen from the panel.
    showConfiguration();
    showRegionPicker();
    // Before a movie starts there is nothing to stop or cancel: the controls come with the recording.
    m_controlsWindowController.reset();
    // The bubble keeps the offset measured when drawing last started, or the default offset.
    placeCamera(m_cameraOffset);
    WindowPlacement::positionCenteredIn(
        m_configurationWindowController->window(), m_screenRecorder->screenRegionRect(), 8);
    m_configurationWindowController->showWindow();
}

void ScreenRecorderController::showGifWindows()
{
    // A GIF has no configuration panel and no camera, and its controls show before recording.
    m_configurationWindowController.reset();
    hideCamera();
    showRegionPicker();
    showControls();
    WindowPlacement::positionBelow(
        m_controlsWindowController->window(), m_screenRecorder->screenRegionRect(), 8);
}

void ScreenRecorderController::showConfiguration()
{
    // The panel is made once and reused by later layouts, so each connection below is made once.
    if (!m_configurationWindowController) {
        m_configurationWindowController.reset(
            new ScreenRecorderConfigurationWindowController(*m_screenRecorder, *m_services.windowSystem));
        HostingPanel& window = m_configurationWindowController->window();
        connect(m_configurationWindowController.get(),
            &ScreenRecorderConfigurationWindowController::windowWillClose, this,
            [this, &window] { windowWillClose(window); });
        connect(
            &window, &QWindow::screenChanged, this, &ScreenRecorderController::configurationScreenDidChange);
    }
    // This runs on every layout, so the recorder's display follows the panel's current screen.
    m_screenRecorder->setDisplayID(displayOf(m_configurationWindowController->window()));
}

void ScreenRecorderController::showRegionPicker()
{
    // The picker uses the panel's screen, else the primary screen. With neither, it is not shown.
    QScreen* screen =
        m_configurationWindowController ? m_configurationWindowController->window().screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        logger().error(QStringLiteral("couldn't find screen for placing region picker"));
        return;
    }
    // setup and the close hook happen only when the picker is made; a kept picker keeps its
    // screen.
    if (!m_regionPickerWindow) {
        m_regionPickerWindow.reset(
            new ScreenRegionPickerWindow(*m_screenRecorder, *m_services.windowSystem, m_services.scheduler));
        m_regionPickerWindow->setup(*screen);
        ScreenRegionPickerWindow& window = *m_regionPickerWindow;
        onClose(window, this, [this, &window] { windowWillClose(window); });
    }
    // The next picker opens on the region chosen last.
    if (const std::optional<QRectF>& last = m_proxy.lastRegionRect())
        m_regionPickerWindow->setRegion(*last);
    m_regionPickerWindow->show();
    m_regionPickerWindow->raise();
    m_regionPickerWindow->requestActivate();
    // The picker was just raised, so the panels and the bubble go back above it.
    raisePanels();
}

void ScreenRecorderController::raisePanels()
{
    // Null entries and hidden windows are skipped. Each raise puts its window on top, so the
    // controls end highest.
    for (QWindow* window : std::initializer_list<QWindow*> {&cameraWindowController().window(),
             m_configurationWindowController ? &m_configurationWindowController->window() : nullptr,
             m_controlsWindowController ? &m_controlsWindowController->window() : nullptr}) {
        if (window && window->isVisible())
            window->raise();
    }
}

void ScreenRecorderController::showControls()
{
    if (!m_controlsWindowController) {
        m_controlsWindowController.reset(
            new ScreenRecorderControlsWindowController(*m_screenRecorder, *m_services.windowSystem));
        HostingPanel& window = m_controlsWindowController->window();
        // The connection's context is the controls controller, so the connection goes when the
        // controls are reset.
        onClose(window, m_controlsWindowController.get(), [this, &window] { windowWillClose(window); });
    }
    QWindow& window = m_controlsWindowController->window();
    // For the whole screen the strip sits at the bottom edge with no margin; for a region it goes
    // 8 points below the region.
    if (m_screenRecorder->selection() == Selection::fullScreen)
        WindowPlacement::move(window, Anchor::bottom, nullptr, 0);
    else
        WindowPlacement::positionBelow(window, m_screenRecorder->screenRegionRect(), 8);
    m_controlsWindowController->showWindow();
}

void ScreenRecorderController::showRecordingControls()
{
    showControls();
    // Once recording, the controls replace the configuration panel, which is released.
    m_configurationWindowController.reset();
}

void ScreenRecorderController::cameraDidChange(const MediaDevice& camera)
{
    // A camera that is not enabled, or that has no device, hides the bubble.
    if (!camera.isEnabled() || !camera.device) {
        hideCamera();
        return;
    }
    CameraWindowController& bubble = cameraWindowController();
    bubble.setCamera(camera.device);
    bubble.window().show();
    bubble.window().raise();
}

void ScreenRecorderController::hideCamera()
{
    CameraWindowController& bubble = cameraWindowController();
    bubble.setCamera(std::nullopt);
    bubble.window().hide();
}

void ScreenRecorderController::placeCamera(const RegionCameraOffset& offset)
{
    QWindow& window = cameraWindowController().window();
    // offset.place computes the rectangle from the bubble's size and the region on screen, and
    // toRect rounds it to whole pixels.
    window.setGeometry(offset.place(window.size(), m_screenRecorder->screenRegionRect()).toRect());
}

RegionCameraOffset ScreenRecorderController::measureCameraOffset()
{
    return RegionCameraOffset::measure(
        QRectF(cameraWindowController().window().geometry()), m_screenRecorder->screenRegionRect());
}

void ScreenRecorderController::regionDidChange()
{
    // With no picker, as in the full-screen layout, region changes are ignored.
    if (!m_regionPickerWindow)
        return;
    m_screenRecorder->setDisplayID(displayOf(*m_regionPickerWindow));
    placeCamera(m_cameraOffset);
    const QRectF& region = m_screenRecorder->screenRegionRect();
    if (m_controlsWindowController)
        WindowPlacement::positionBelow(m_controlsWindowController->window(), region, 8);
    if (m_configurationWindowController)
        WindowPlacement::positionCenteredIn(m_configurationWindowController->window(), region, 8);
    // regionRect is stored, not screenRegionRect, and showRegionPicker passes it back through
    // setRegion.
    m_proxy.setLastRegionRect(m_screenRecorder->regionRect());
}

void ScreenRecorderController::drawingRegionDidChange(bool drawing)
{
    // The bubble keeps its corner, and its distance from it, from the drag on.
    if (drawing)
        m_cameraOffset = measureCameraOffset();
    // While drawing, the panel and the bubble fade to 0.1, and they return to 1.0 afterwards.
    const double opacity = drawing ? 0.1 : 1.0;
    if (m_configurationWindowController)
        m_configurationWindowController->window().setOpacity(opacity);
    cameraWindowController().window().setOpacity(opacity);
}

void ScreenRecorderController::cameraDraggingDidChange(bool dragging)
{
    // Only the panel fades during a bubble drag; the bubble stays opaque.
    if (m_configurationWindowController)
        m_configurationWindowController->window().setOpacity(dragging ? 0.1 : 1.0);
}

QCoro::Task<> ScreenRecorderController::promptForAudioDriver()
{
    // The guard, the recorder and both service functions are copied before the first await, so
    // later steps do not reach them through a destroyed controller.
    QPointer self(this);
    const std::shared_ptr<ScreenRecorder> recorder = m_screenRecorder;
    const auto canRecordSystemAudio = m_services.canRecordSystemAudio;
    const auto ask = m_services.ask;
    if (co_await canRecordSystemAudio()) {
        recorder->setSystemAudioProblem({});
        co_return;
    }
    // Without the panel there is no one to ask; the recording then says why it has no system audio.
    if (!self || !m_configurationWindowController)
        co_return;
    const bool retry =
        co_await ask(m_configurationWindowController->window(), QStringLiteral("Sound server required"),
            QStringLiteral(
                "Tarnvik records system audio through an output device of the sound server (PulseAudio "
                "or PipeWire), but no sound server answers. Start it, then choose OK to try again."),
            QStringLiteral("OK"), QStringLiteral("Cancel"));
    // Cancel turns system audio off. The resulting false is ignored by subscribe's handler, so no
    // new prompt follows.
    if (!retry) {
        recorder->setIncludeSystemAudio(false);
        co_return;
    }
    // There is one retry only: a second failure turns system audio off and leaves a reason for the
    // recording to show.
    if (co_await canRecordSystemAudio()) {
        recorder->setSystemAudioProblem({});
        co_return;
    }
    logger().error(QStringLiteral("system audio: no sound server can host the loopback device"));
    recorder->setIncludeSystemAudio(false);
    recorder->setSystemAudioProblem(
        QStringLiteral("System audio is off: no sound server (PulseAudio or PipeWire) answers."));
}

void ScreenRecorderController::windowWillClose(QWindow& window)
{
    logger().debug(QStringLiteral("windowWillClose() - %1, state: %2")
                       .arg(window.title(), m_screenRecorder->state().description()));
    // While idle, any of these windows closing ends the controller.
    if (m_screenRecorder->isIdle()) {
        hideWindows();
        close();
        return;
    }
    // Without its controls a recording would run on with no way to stop it.
    if (m_controlsWindowController && &window == &m_controlsWindowController->window()
        && m_screenRecorder->isRecording())
        m_screenRecorder->stopRecording();
}

void ScreenRecorderController::configurationScreenDidChange()
{
    // This runs only through the screenChanged connection made with the panel, so the panel exists
    // here.
    QWindow& panel = m_configurationWindowController->window();
    logger().debug(QStringLiteral("windowDidChangeScreen() - %1, state: %2")
                       .arg(panel.title(), m_screenRecorder->state().description()));
    // The bubble moves 8 points in from the new screen's bottom-left, and the picker is resized to
    // cover that screen.
    WindowPlacement::move(cameraWindowController().window(), Anchor::bottomLeft, panel.screen(), 8);
    fitRegionPickerToScreen();
    m_screenRecorder->setDisplayID(displayOf(panel));
}

void ScreenRecorderController::fitRegionPickerToScreen()
{
    QScreen* screen = m_configurationWindowController->window().screen();
    // There is nothing to fit without a picker, or while the panel has no screen.
    if (!screen || !m_regionPickerWindow)
        return;
    m_regionPickerWindow->setScreen(screen);
    m_regionPickerWindow->setGeometry(screen->geometry());
}

} // namespace tarnvik::app
