#pragma once

#include "Recorder/Devices/DeviceManager.h"
#include "Tarnvik/Recording/CaptureDevices.h"
#include "Tarnvik/Recording/RecordingClock.h"
#include "Tarnvik/Recording/RecordingDelegate.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderState.h"
#include "Util/FileStore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tarnvik::app {

class ScreenRecorderEngine;

// A screen of the desktop as a recording needs it.
struct RecordingScreen {
    QRectF frame; // points, desktop coordinates
    double devicePixelRatio = 1;
};

// What a screen recorder model works with: the program's own from system(), the test's in tests.
struct ScreenRecorderEnvironment {
    std::function<std::unique_ptr<recorder::DeviceManager>()> makeDeviceManager;
    std::shared_ptr<CaptureDevices> captureDevices;
    util::FileStore fileStore;
    // The screen of the display with this number (none: the main screen); nothing when there is none.
    std::function<std::optional<RecordingScreen>(std::optional<quint32> displayID)> screen;

    static ScreenRecorderEnvironment system();
};

// The model of one screen or GIF recording: its mode and state, the user's choices (whole screen or a
// region, the region, system audio, the annotation tools), a device manager of its own and the engine
// of the running recording. The controller, the panels and the region picker read and change it.
// "Record" turns its state and the user's preferences into a configuration and starts an engine; the
// engine's report finishes the recording, deletes a canceled one's file, or, when the recording failed,
// brings the model back to idle with the reason for the user in failureMessage.
//
// Made with make(): from a stop or a cancel until its engine has reported, the model keeps itself
// alive, so that the end of a recording is handled (a canceled file deleted) also when its windows and
// controller have gone; a stop or cancel after the engine has reported (a recording that failed) has
// nothing to wait for. Main thread only; every property publishes on every assignment.
class ScreenRecorder final : public QObject,
                             public RecordingDelegate,
                             public std::enable_shared_from_this<ScreenRecorder> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen recorder controller")
    Q_PROPERTY(bool isGif READ isGif CONSTANT)
    Q_PROPERTY(bool isIdle READ isIdle NOTIFY stateChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY stateChanged)
    Q_PROPERTY(bool isFinishingRecording READ isFinishingRecording NOTIFY stateChanged)
    Q_PROPERTY(tarnvik::recorder::DeviceManager* deviceManager READ deviceManager CONSTANT)
    Q_PROPERTY(bool selectsRegion READ selectsRegion WRITE setSelectsRegion NOTIFY selectionChanged)
    Q_PROPERTY(bool screenRecordingAuthorized READ screenRecordingAuthorized WRITE
            setScreenRecordingAuthorized NOTIFY screenRecordingAuthorizedChanged)
    Q_PROPERTY(bool annotationToolsEnabled READ annotationToolsEnabled WRITE setAnnotationToolsEnabled NOTIFY
            annotationToolsEnabledChanged)
    Q_PROPERTY(bool includeSystemAudio READ includeSystemAudio WRITE setIncludeSystemAudio NOTIFY
            includeSystemAudioChanged)
    Q_PROPERTY(QRectF regionRect READ regionRect WRITE setRegionRect NOTIFY regionRectChanged)
    Q_PROPERTY(
        bool isDrawingRegion READ isDrawingRegion WRITE setIsDrawingRegion NOTIFY isDrawingRegionChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY failureMessageChanged)
    // The time since the recording's output started, once a second: 5 and "00:05"; zero before it and
    // once it stopped.
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY elapsedSecondsChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedSecondsChanged)
    Q_PROPERTY(QString systemAudioProblem READ systemAudioProblem WRITE setSystemAudioProblem NOTIFY
            systemAudioProblemChanged)

public:
    using State = ScreenRecorderState;
    using Mode = ScreenRecorderConfiguration::Mode;
    using Selection = ScreenRecorderConfiguration::Selection;

    // `mode` is video or gif. A GIF starts with a region; a movie with the selection the user made last.
    static std::shared_ptr<ScreenRecorder> make(Mode mode, ScreenRecorderEnvironment environment);
    // Writes "*** deinit: <ScreenRecorder …>" to standard output.
    ~ScreenRecorder() override;

    Mode mode() const { return m_mode; }
    bool isGif() const { return m_mode == Mode::gif; }

    const State& state() const { return m_state; }
    // Logs "stateDidChange: <state>".
    void setState(State state);
    bool isIdle() const { return m_state.kind == State::Kind::idle; }
    bool isRecording() const { return m_state.kind == State::Kind::recording; }
    bool isFinishingRecording() const { return m_state.kind == State::Kind::finishingRecording; }

    recorder::DeviceManager* deviceManager() const { return m_deviceManager.get(); }

    Selection selection() const { return m_selection; }
    // Stored as the user's choice for the next movie recording.
    void setSelection(Selection selection);
    bool selectsRegion() const { return m_selection == Selection::region; }
    void setSelectsRegion(bool region) { setSelection(region ? Selection::region : Selection::fullScreen); }

    bool screenRecordingAuthorized() const { return m_screenRecordingAuthorized; }
    void setScreenRecordingAuthorized(bool authorized);
    // The laser pointer instead of the mouse pointer during a region recording.
    bool annotationToolsEnabled() const { return m_annotationToolsEnabled; }
    void setAnnotationToolsEnabled(bool enabled);
    bool includeSystemAudio() const { return m_includeSystemAudio; }
    void setIncludeSystemAudio(bool include);
    // Why system audio cannot be recorded, for the user; empty when nothing stands in its way.
    const QString& systemAudioProblem() const { return m_systemAudioProblem; }
    void setSystemAudioProblem(QString problem);

    // The region in the region picker's coordinates (points, origin at its top left).
    const QRectF& regionRect() const { return m_regionRect; }
    void setRegionRect(const QRectF& rect);
    bool isDrawingRegion() const { return m_isDrawingRegion; }
    void setIsDrawingRegion(bool drawing);
    // The same region in desktop coordinates: what is recorded. Not published.
    const QRectF& screenRegionRect() const { return m_screenRegionRect; }
    void setScreenRegionRect(const QRectF& rect) { m_screenRegionRect = rect; }
    // The display of the region or of the full-screen recording; none: the main one. Not published.
    const std::optional<quint32>& displayID() const { return m_displayID; }
    void setDisplayID(std::optional<quint32> displayID) { m_displayID = displayID; }

    // Why the last recording failed, in words for the user; empty once a new one starts.
    const QString& failureMessage() const { return m_failureMessage; }

    // The engine of the current or last recording.
    const std::shared_ptr<ScreenRecorderEngine>& engine() const { return m_engine; }

    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void stopRecording();
    // Throws the running recording away: the state becomes recordingCanceled and the engine stops; its
    // file is deleted when the engine reports it.
    Q_INVOKABLE void cancelRecording();
    int elapsedSeconds() const { return m_clock.elapsedSeconds(); }
    QString elapsedText() const { return m_clock.elapsedText(); }

    // The recording the model would make now.
    ScreenRecorderConfiguration makeConfiguration() const;

    void recordingDidStart() override;
    void recordingDidFinish(const QUrl& url) override;
    void recordingDidFail(const ScreenRecorderEngineError& error) override;

signals:
    void stateChanged(const tarnvik::app::ScreenRecorderState& state);
    void selectionChanged(tarnvik::app::ScreenRecorderConfiguration::Selection selection);
    void screenRecordingAuthorizedChanged(bool authorized);
    void annotationToolsEnabledChanged(bool enabled);
    void includeSystemAudioChanged(bool include);
    void systemAudioProblemChanged(const QString& problem);
    void regionRectChanged(const QRectF& rect);
    void isDrawingRegionChanged(bool drawing);
    void failureMessageChanged(const QString& message);
    void elapsedSecondsChanged(int elapsedSeconds);

private:
    ScreenRecorder(Mode mode, ScreenRecorderEnvironment environment);

    void setFailureMessage(QString message);
    // Deletes a canceled recording's file off the main thread, then returns to idle.
    QCoro::Task<> discard(std::optional<QUrl> file);
    void holdUntilReported();

    const Mode m_mode;
    ScreenRecorderEnvironment m_environment;
    State m_state;
    std::unique_ptr<recorder::DeviceManager> m_deviceManager;
    Selection m_selection = Selection::fullScreen;
    bool m_screenRecordingAuthorized = false;
    bool m_annotationToolsEnabled = false;
    bool m_includeSystemAudio = false;
    QString m_systemAudioProblem;
    QRectF m_regionRect;
    bool m_isDrawingRegion = false;
    QRectF m_screenRegionRect;
    std::optional<quint32> m_displayID;
    QString m_failureMessage;
    RecordingClock m_clock {util::MainThreadScheduler::shared()};
    std::shared_ptr<ScreenRecorderEngine> m_engine;
    // An engine was started and has not reported yet how its recording ended.
    bool m_isEngineRunning = false;
    // From a stop or cancel until the engine's report has been handled.
    std::shared_ptr<ScreenRecorder> m_keepAlive;
};

} // namespace tarnvik::app
