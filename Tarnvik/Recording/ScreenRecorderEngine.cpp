#include "Tarnvik/Recording/ScreenRecorderEngine.h"

#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/SharedSerialQueue.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Recording/GifRecorderOutput.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Tarnvik/Recording/VideoRecorderDataOutput.h"
#include "Util/Error.h"
#include "Util/FreedMemory.h"
#include "Util/MainThread.h"
#include "Util/StandardOutput.h"

#include <cstdio>

namespace tarnvik::app {

ScreenRecorderEngine::ScreenRecorderEngine(
    ScreenRecorderConfiguration configuration, std::shared_ptr<CaptureDevices> devices)
    : m_configuration(std::move(configuration)), m_devices(std::move(devices)),
      m_captureSessionQueue(
          platform::makeSharedSerialQueue(QStringLiteral("com.tarnvik.desktop.screen-recorder.session")))
{
}

ScreenRecorderEngine::~ScreenRecorderEngine()
{
    // No task of the engine runs now (each holds it while it runs). A recording still running is
    // stopped and its file finished all the same, on the session queue, whose release below waits for
    // it: the file is never left half-written by a program that goes on or ends.
    {
        auto session = m_session.lock();
        if (!session->isStopped && session->output) {
            session->isStopped = true;
            m_captureSessionQueue->async(
                [captureSession = session->captureSession, output = session->output] {
                    captureSession->stopRunning();
                    output->stopRecording();
                });
        }
    }
    util::printLine(
        QString::asprintf("*** deinit: <ScreenRecorderEngine: %p>", static_cast<const void*>(this)));
    // The recording's frames, encoders and threads freed their memory into the allocator's arenas,
    // which keep it from the system; it goes back once the engine's members have gone as well.
    util::dispatchToMain(&util::returnFreedMemory);
}

void ScreenRecorderEngine::startRecording()
{
    logger().debug(QStringLiteral("startRecording()"));
    // One recording per engine: a second start would make a second session over the first.
    if (std::exchange(m_isStartRequested, true))
        return;
    // Held weakly: an engine let go of before its set-up ran records nothing.
    m_captureSessionQueue->async([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self)
            return;
        std::optional<ScreenRecorderEngineError> failure;
        try {
            self->setUpSession();
        } catch (const ScreenRecorderEngineError& error) {
            failure = error;
        } catch (...) {
            failure = ScreenRecorderEngineError::invalidConfiguration(util::describeCurrentException());
        }
        if (failure) {
            // Nothing of a failed set-up stays: its session and output (and the audio engine with
            // it) were never stored and go with this task.
            logger().error(QStringLiteral("configuring capture session! ") + failure->message());
            self->recordingDidFail(*failure);
            return;
        }
        util::dispatchToMainAfter(outputStartDelay, [weak] {
            if (const auto engine = weak.lock())
                engine->startOutput();
        });
    });
}

void ScreenRecorderEngine::stopRecording()
{
    logger().debug(QStringLiteral("stopRecording()"));
    // A second stop would finish the output's file a second time, under the first.
    if (std::exchange(m_isStopRequested, true))
        return;
    if (!m_hasReportedEnd)
        m_keepAlive = shared_from_this();
    m_captureSessionQueue->async([self = shared_from_this()] {
        // An output reports its end, which lets the engine go; without one (no set-up, or a failed one,
        // already reported) nothing more will come.
        const bool awaitsReport = self->m_session.lock()->output != nullptr;
        self->stopSession(std::nullopt);
        if (!awaitsReport)
            util::dispatchToMain([self] { self->m_keepAlive.reset(); });
    });
}

bool ScreenRecorderEngine::stopSession(std::optional<QString> captureFailure)
{
    std::shared_ptr<platform::CaptureSession> captureSession;
    std::shared_ptr<RecorderEngineOutput> output;
    {
        auto session = m_session.lock();
        if (std::exchange(session->isStopped, true))
            return false;
        session->captureFailure = std::move(captureFailure);
        captureSession = session->captureSession;
        output = session->output;
    }
    // Outside the guard: the output may report at once, and its report reads the guarded state.
    if (captureSession)
        captureSession->stopRunning();
    if (output)
        output->stopRecording();
    return true;
}

void ScreenRecorderEngine::captureDidFail(const platform::MediaError& error)
{
    logger().error(QStringLiteral("capture failed! ") + error.message());
    // What was recorded until now is finished and kept; the recording then ends as a failure.
    if (!stopSession(error.message()))
        logger().debug(QStringLiteral("the recording had ended already"));
}

void ScreenRecorderEngine::recordingDidStart()
{
    logger().debug(QStringLiteral("recordingDidStart()"));
}

void ScreenRecorderEngine::recordingDidFinish(const QUrl& url)
{
    logger().debug(QStringLiteral("recordingDidFinish() ") + url.toString());
    if (const std::optional<QString> failure = m_session.lock()->captureFailure) {
        const auto error = ScreenRecorderEngineError::captureFailed(*failure, url);
        report([error](RecordingDelegate& delegate) { delegate.recordingDidFail(error); });
        return;
    }
    report([url](RecordingDelegate& delegate) { delegate.recordingDidFinish(url); });
}

void ScreenRecorderEngine::recordingDidFail(const ScreenRecorderEngineError& error)
{
    // After a capture failure the output's own failure (often: no frame yet) is its consequence.
    const std::optional<QString> failure = m_session.lock()->captureFailure;
    const auto reported = failure ? ScreenRecorderEngineError::captureFailed(*failure, std::nullopt) : error;
    // An output that failed while its session ran can take nothing more: the capture stops first, and the
    // failure is told once it has (a session stopped already, or never made, is left as it is).
    m_captureSessionQueue->async([self = shared_from_this(), reported] {
        self->stopSession(std::nullopt);
        self->report([reported](RecordingDelegate& delegate) { delegate.recordingDidFail(reported); });
    });
}

void ScreenRecorderEngine::report(std::function<void(RecordingDelegate&)> call)
{
    util::dispatchToMain([self = shared_from_this(), call = std::move(call)] {
        if (std::exchange(self->m_hasReportedEnd, true))
            return;
        if (const auto delegate = self->m_delegate.lock())
            call(*delegate);
        self->m_keepAlive.reset();
    });
}

void ScreenRecorderEngine::startOutput()
{
    // A recording stopped before its output started has already been reported as over.
    if (m_isStopRequested || m_hasReportedEnd)
        return;
    {
        auto session = m_session.lock();
        if (session->isStopped || !session->output)
            return;
        session->output->startRecording();
    }
    m_recordingStartTime = platform::MediaClock::nowSeconds();
    if (const auto delegate = m_delegate.lock())
        delegate->recordingDidStart();
}

void ScreenRecorderEngine::setUpSession()
{
    auto captureSession = std::make_shared<platform::CaptureSession>();
    captureSession->beginConfiguration();
    std::shared_ptr<platform::ScreenInput> input = makeScreenInput();
    if (!captureSession->canAddInput(*input))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the session cannot add the screen input"));
    captureSession->addInput(input);
    std::shared_ptr<RecorderEngineOutput> output = makeOutput(m_configuration, m_devices);
    output->setDelegate(weak_from_this());
    output->configure(*captureSession);
    // Called on a failing input's thread, which the stop joins: it holds nothing of the engine and hands
    // the failure on through the main thread to the session queue.
    captureSession->setRuntimeErrorHandler([weak = weak_from_this()](const platform::MediaError& error) {
        util::dispatchToMain([weak, error] {
            if (const auto self = weak.lock())
                self->m_captureSessionQueue->async([self, error] { self->captureDidFail(error); });
        });
    });
    captureSession->commitConfiguration();
    captureSession->startRunning();
    auto session = m_session.lock();
    session->captureSession = std::move(captureSession);
    session->output = std::move(output);
}

std::shared_ptr<platform::ScreenInput> ScreenRecorderEngine::makeScreenInput()
{
    const std::optional<platform::Display> display = m_configuration.captureDisplay(m_devices->displays());
    if (!display)
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("there is no display to capture"));
    std::shared_ptr<platform::ScreenInput> input = m_devices->makeScreenInput(*display);
    input->setMinFrameDuration(m_configuration.minFrameDuration());
    input->setCapturesCursor(m_configuration.showCursor);
    input->setCapturesMouseClicks(m_configuration.showClicks);
    if (m_configuration.captureRegion)
        input->setCropRect(m_configuration.captureRegion->translated(-display->frame().topLeft()));
    return input;
}

std::shared_ptr<RecorderEngineOutput> ScreenRecorderEngine::makeOutput(
    const ScreenRecorderConfiguration& configuration, const std::shared_ptr<CaptureDevices>& devices)
{
    if (configuration.isMovie())
        return std::make_shared<VideoRecorderDataOutput>(configuration, devices);
    return std::make_shared<GifRecorderOutput>(configuration);
}

} // namespace tarnvik::app
