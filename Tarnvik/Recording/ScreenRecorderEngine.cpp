#include "Tarnvik/Recording/ScreenRecorderEngine.h"

#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/SharedSerialQueue.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Recording/GifRecorderOutput.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Tarnvik/Recording/VideoRecorderDataOutput.h"
#include "Util/Error.h"
#include "Util/MainThread.h"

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
    // No task of the engine runs now (each holds it while it runs), so the session is ours to stop.
    if (m_captureSession)
        m_captureSession->stopRunning();
    std::printf("*** deinit: <ScreenRecorderEngine: %p>\n", static_cast<const void*>(this));
    std::fflush(stdout);
}

void ScreenRecorderEngine::startRecording()
{
    logger().debug(QStringLiteral("startRecording()"));
    // One recording per engine: a second start would make a second session over the first.
    if (std::exchange(m_isStartRequested, true))
        return;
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
            logger().error(QStringLiteral("configuring capture session! ") + failure->message());
            // Nothing of a failed set-up stays: the output (and the audio engine with it) goes now.
            self->m_output.reset();
            self->m_captureSession.reset();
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
    m_captureSessionQueue->async([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self)
            return;
        if (self->m_captureSession)
            self->m_captureSession->stopRunning();
        if (self->m_output)
            self->m_output->stopRecording();
    });
}

void ScreenRecorderEngine::recordingDidStart()
{
    logger().debug(QStringLiteral("recordingDidStart()"));
}

void ScreenRecorderEngine::recordingDidFinish(const QUrl& url)
{
    logger().debug(QStringLiteral("recordingDidFinish() ") + url.toString());
    report([url](RecordingDelegate& delegate) { delegate.recordingDidFinish(url); });
}

void ScreenRecorderEngine::recordingDidFail(const ScreenRecorderEngineError& error)
{
    report([error](RecordingDelegate& delegate) { delegate.recordingDidFail(error); });
}

void ScreenRecorderEngine::report(std::function<void(RecordingDelegate&)> call)
{
    util::dispatchToMain([weak = weak_from_this(), call = std::move(call)] {
        const auto self = weak.lock();
        if (!self || self->m_hasReportedEnd)
            return;
        self->m_hasReportedEnd = true;
        if (const auto delegate = self->m_delegate.lock())
            call(*delegate);
    });
}

void ScreenRecorderEngine::startOutput()
{
    // A recording stopped before its output started has already been reported as over.
    if (m_isStopRequested || m_hasReportedEnd)
        return;
    if (m_output)
        m_output->startRecording();
    m_recordingStartTime = platform::MediaClock::nowSeconds();
    if (const auto delegate = m_delegate.lock())
        delegate->recordingDidStart();
}

void ScreenRecorderEngine::setUpSession()
{
    auto session = std::make_unique<platform::CaptureSession>();
    session->beginConfiguration();
    std::shared_ptr<platform::ScreenInput> input = makeScreenInput();
    if (!session->canAddInput(*input))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the session cannot add the screen input"));
    session->addInput(input);
    m_output = makeOutput(m_configuration, m_devices);
    m_output->setDelegate(weak_from_this());
    m_output->configure(*session);
    session->commitConfiguration();
    session->startRunning();
    m_captureSession = std::move(session);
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
