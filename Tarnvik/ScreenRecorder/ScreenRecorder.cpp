/*
 * Runs the recording model. startRecording uses makeConfiguration to turn the model's choices, its
 * screen and the stored preferences into a configuration, then hands that to a new engine, which
 * reports back through the RecordingDelegate methods. stopRecording and cancelRecording set the
 * state before stopping the engine, and the engine's report then finishes, discards or fails the
 * recording according to that state. m_keepAlive holds the model from a stop or cancel until the
 * report is handled, and m_isEngineRunning tells whether a report is still to come.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"

#include "Tarnvik/AppServices/AppGlobals.h"
#include "Tarnvik/AppServices/SettingsManager.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Tarnvik/ScreenRecorder/RegionGeometry.h"
#include "Tarnvik/WindowKit/Screens.h"
#include "Util/DeleteLater.h"
#include "Util/Error.h"
#include "Util/MainThread.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QScreen>

namespace tarnvik::app {

namespace {

// The engine's message less the kind's name it starts with ("recordingFailed: no frame" is "no frame").
QString reasonOf(const ScreenRecorderEngineError& error)
{
    const QString& message = error.message();
    // A message without ": " is returned whole, and only the first ": " is cut, so "writeFailed:
    // disk: full" gives "disk: full".
    const qsizetype colon = message.indexOf(QStringLiteral(": "));
    return colon < 0 ? message : message.mid(colon + 2);
}

QString failureText(const ScreenRecorderEngineError& error)
{
    // Capture and write failures happen while a recording runs, so their text says it stopped;
    // every other kind says it never began.
    if (error.kind() == ScreenRecorderEngineErrorKind::captureFailed
        || error.kind() == ScreenRecorderEngineErrorKind::writeFailed)
        return QStringLiteral("The recording stopped: %1.").arg(reasonOf(error));
    return QStringLiteral("The recording could not be made: %1.").arg(reasonOf(error));
}

std::optional<RecordingScreen> systemScreen(std::optional<quint32> displayID)
{
    // A display ID that is unknown, or absent, falls back to the primary screen; without a
    // QGuiApplication there is no screen and the result is nothing.
    QScreen* screen = displayID ? Screens::screenWithDisplayID(*displayID) : nullptr;
    if (!screen && qGuiApp)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return RecordingScreen {QRectF(screen->geometry()), screen->devicePixelRatio()};
}

} // namespace

ScreenRecorderEnvironment ScreenRecorderEnvironment::system()
{
    // Each call of the factory makes a new device manager, so every model gets its own.
    return {[] { return std::make_unique<recorder::DeviceManager>(); }, CaptureDevices::system(),
        app::fileStore(), &systemScreen};
}

std::shared_ptr<ScreenRecorder> ScreenRecorder::make(Mode mode, ScreenRecorderEnvironment environment)
{
    // Released with deleteLater: the last owner often lets go inside one of the model's own signals.
    return util::shareDeletingLater(new ScreenRecorder(mode, std::move(environment)));
}

// m_deviceManager is made from m_environment after the environment was moved in; this depends on
// m_environment being declared before m_deviceManager.
ScreenRecorder::ScreenRecorder(Mode mode, ScreenRecorderEnvironment environment)
    : m_mode(mode), m_environment(std::move(environment)), m_deviceManager(m_environment.makeDeviceManager())
{
    // A GIF is always of a region and never changes the stored choice, which is the movies'.
    setSelection(mode == Mode::video ? SettingsManager::loadSelection() : Selection::region);
    connect(&m_clock, &RecordingClock::elapsedSecondsChanged, this, &ScreenRecorder::elapsedSecondsChanged);
}

ScreenRecorder::~ScreenRecorder()
{
    util::printLine(QString::asprintf("*** deinit: <ScreenRecorder: %p>", static_cast<const void*>(this)));
}

void ScreenRecorder::setState(State state)
{
    m_state = std::move(state);
    // Any state other than recording stops the clock, so the clock runs only while recording.
    if (!isRecording())
        m_clock.stop();
    logger().debug(QStringLiteral("stateDidChange: ") + m_state.description());
    emit stateChanged(m_state);
}

void ScreenRecorder::setSelection(Selection selection)
{
    util::publish(this, m_selection, selection, &ScreenRecorder::selectionChanged);
    SettingsManager::saveSelection(m_selection, m_mode);
}

void ScreenRecorder::setScreenRecordingAuthorized(bool authorized)
{
    util::publish(
        this, m_screenRecordingAuthorized, authorized, &ScreenRecorder::screenRecordingAuthorizedChanged);
}

void ScreenRecorder::setAnnotationToolsEnabled(bool enabled)
{
    util::publish(this, m_annotationToolsEnabled, enabled, &ScreenRecorder::annotationToolsEnabledChanged);
}

void ScreenRecorder::setIncludeSystemAudio(bool include)
{
    util::publish(this, m_includeSystemAudio, include, &ScreenRecorder::includeSystemAudioChanged);
}

void ScreenRecorder::setSystemAudioProblem(QString problem)
{
    util::publish(this, m_systemAudioProblem, std::move(problem), &ScreenRecorder::systemAudioProblemChanged);
}

void ScreenRecorder::setRegionRect(const QRectF& rect)
{
    util::publish(this, m_regionRect, rect, &ScreenRecorder::regionRectChanged);
}

void ScreenRecorder::setIsDrawingRegion(bool drawing)
{
    util::publish(this, m_isDrawingRegion, drawing, &ScreenRecorder::isDrawingRegionChanged);
}

void ScreenRecorder::setFailureMessage(QString message)
{
    util::publish(this, m_failureMessage, std::move(message), &ScreenRecorder::failureMessageChanged);
}

void ScreenRecorder::startRecording()
{
    logger().debug(QStringLiteral("startRecording()"));
    // Cleared first, so an earlier failure is never left on show once a new attempt begins.
    setFailureMessage({});
    std::optional<ScreenRecorderConfiguration> configuration;
    try {
        configuration = makeConfiguration();
    } catch (const std::exception& error) {
        // No folder to keep the recording in: the user learns why before anything is captured.
        logger().error(QStringLiteral("starting the recording: ") + util::describe(error));
        setFailureMessage(QStringLiteral("The recording could not be made: %1.").arg(util::describe(error)));
        return;
    }
    // The state is recording before the engine exists, so a report the engine makes while starting
    // finds the model recording.
    setState({State::Kind::recording});
    m_engine = std::make_shared<ScreenRecorderEngine>(*configuration, m_environment.captureDevices);
    // The delegate is weak, so the engine does not keep the model alive.
    m_engine->setDelegate(weak_from_this());
    // Set before startRecording, so a failure the engine reports at once clears it instead of
    // being overwritten.
    m_isEngineRunning = true;
    m_engine->startRecording();
}

void ScreenRecorder::stopRecording()
{
    logger().debug(QStringLiteral("stopRecording()"));
    // The state changes before the stop, so the engine's report finds finishingRecording and not
    // recording.
    setState({State::Kind::finishingRecording});
    if (m_engine) {
        // Held before the stop: a report made during stopRecording resets m_keepAlive, and a hold
        // taken after it would then never be released.
        holdUntilReported();
        m_engine->stopRecording();
    }
}

void ScreenRecorder::cancelRecording()
{
    // recordingCanceled is set before the engine stops, so recordingDidFinish and recordingDidFail
    // discard the file instead of showing it.
    setState({State::Kind::recordingCanceled});
    if (m_engine) {
        holdUntilReported();
        m_engine->stopRecording();
    }
}

void ScreenRecorder::holdUntilReported()
{
    // An engine that has reported already (its recording failed) reports nothing more.
    if (m_isEngineRunning)
        m_keepAlive = shared_from_this();
}

ScreenRecorderConfiguration ScreenRecorder::makeConfiguration() const
{
    ScreenRecorderConfiguration configuration(isGif()
            ? m_environment.fileStore.createRecordingUrl(
                util::FileStore::RecordingKind::gif, QStringLiteral("gif"))
            : m_environment.fileStore.createRecordingUrl(
                util::FileStore::RecordingKind::screen, QStringLiteral("mp4")));
    configuration.mode = m_mode;
    // Without a screen, the region is recorded as chosen, and a full-screen recording gets an
    // empty size.
    const std::optional<RecordingScreen> screen = m_environment.screen(m_displayID);
    if (m_selection == Selection::region) {
        // What the user chose, inside its screen and on whole even device pixels, so that the movie is
        // exactly the region, unscaled.
        const QRectF region = screen
            ? RegionGeometry::recordable(m_screenRegionRect, screen->frame, screen->devicePixelRatio)
            : m_screenRegionRect;
        configuration.captureRegion = region;
        configuration.size = region.size();
    } else {
        configuration.size = screen ? screen->frame.size() : QSizeF();
    }
    // Only a movie takes the enabled microphone.
    if (!isGif())
        configuration.microphone = m_deviceManager->microphone().enabledDevice();
    configuration.showCursor = SettingsManager::boolForKey(SettingsManager::showCursorKey, true);
    configuration.showClicks = SettingsManager::boolForKey(SettingsManager::showMouseClicksKey, true);
    configuration.displayID = m_displayID;
    configuration.captureSystemAudio = m_includeSystemAudio;
    return configuration;
}

void ScreenRecorder::recordingDidStart()
{
    // The engine has its start time by now; a recording stopped meanwhile counts nothing.
    if (isRecording() && m_engine) {
        // If the engine has no start time yet, the clock stays stopped.
        if (const std::optional<double> start = m_engine->recordingStartTime())
            m_clock.start(*start);
    }
}

void ScreenRecorder::recordingDidFinish(const QUrl& url)
{
    logger().debug(QStringLiteral("recordingDidFinish: ") + url.toString());
    m_isEngineRunning = false;
    // A canceled recording's file is deleted; discard returns to idle and releases the hold once
    // the deletion is done.
    if (m_state.kind == State::Kind::recordingCanceled) {
        discard(url);
        return;
    }
    setState(State::finished(url));
    // Released last, because this may drop the model's final owner.
    m_keepAlive.reset();
}

void ScreenRecorder::recordingDidFail(const ScreenRecorderEngineError& error)
{
    // The chain logged the failure where it happened.
    logger().debug(QStringLiteral("recording failed: ") + error.message());
    m_isEngineRunning = false;
    if (m_state.kind == State::Kind::recordingCanceled) {
        // What a failed capture kept goes with the recording the user threw away.
        discard(error.keptFile());
        return;
    }
    // Never left recording or finishing for good: the user learns why and may start again.
    setFailureMessage(failureText(error));
    setState({State::Kind::idle});
    m_keepAlive.reset();
}

QCoro::Task<> ScreenRecorder::discard(std::optional<QUrl> file)
{
    // Holds the model while the deletion runs in the background, whatever else lets go of it.
    const std::shared_ptr<ScreenRecorder> self = shared_from_this();
    if (file) {
        logger().debug(QStringLiteral("deleting canceled recording at ") + file->toString());
        // A failure is caught on the background side and comes back as text, so it is logged
        // instead of thrown.
        auto deletion = [url = *file]() -> std::optional<QString> {
            try {
                util::FileStore::deleteFile(url);
                return std::nullopt;
            } catch (const std::exception& error) {
                return util::describe(error);
            }
        };
        const std::optional<QString> failure = co_await util::runInBackground(std::move(deletion));
        if (failure)
            logger().error(QStringLiteral("deleting canceled recording: ") + *failure);
    }
    // With no file, the model goes straight to idle; a failed deletion is only logged, and idle
    // still follows.
    setState({State::Kind::idle});
    m_keepAlive.reset();
}

} // namespace tarnvik::app
