/*
 * Records through the session's own movie file output instead of writing samples itself.
 * configure() adds the configured microphone and the file output to the session. startRecording()
 * points that output at the configuration's local file, with this object as its delegate, and
 * stopRecording() asks it to end. The output then calls back on its own queue, and the finish
 * callback turns its optional error into the engine delegate's failure or finished URL.
 */
#include "Tarnvik/Recording/VideoRecorderFileOutput.h"

#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/MediaClock.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Tarnvik/Recording/SessionAudioInputs.h"

namespace tarnvik::app {

VideoRecorderFileOutput::VideoRecorderFileOutput(
    ScreenRecorderConfiguration configuration, std::shared_ptr<CaptureDevices> devices)
    : m_configuration(std::move(configuration)), m_devices(std::move(devices))
{
}

void VideoRecorderFileOutput::configure(platform::CaptureSession& session)
{
    // Without a microphone in the configuration no audio input is added.
    if (m_configuration.microphone)
        SessionAudioInputs(session, *m_devices).addAudioInput(*m_configuration.microphone);
    auto fileOutput = std::make_shared<platform::MovieFileOutput>();
    if (!session.canAddOutput(*fileOutput))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the session cannot add the movie file output"));
    session.addOutput(fileOutput);
    // Kept only once the session has taken it; after a refusal it stays null, so start and stop
    // skip the output.
    m_fileOutput = fileOutput;
}

void VideoRecorderFileOutput::startRecording()
{
    logger().debug(QStringLiteral("startRecording()"));
    m_isRecording = true;
    // Passed as a weak reference, so the file output's callbacks do not keep this object alive;
    // the reference is empty unless this object is owned by a shared_ptr.
    if (m_fileOutput)
        m_fileOutput->startRecording(m_configuration.url().toLocalFile(), weak_from_this());
}

void VideoRecorderFileOutput::stopRecording()
{
    logger().debug(QStringLiteral("stopRecording()"));
    if (m_fileOutput)
        m_fileOutput->stopRecording();
    // Stopping is asked, not awaited: the file is finished later and reported through
    // fileOutputDidFinishRecording.
    m_isRecording = false;
}

void VideoRecorderFileOutput::fileOutputDidStartRecording(const QString& path)
{
    logger().debug(QStringLiteral("output: didStartRecording: %1, current time: %2")
                       .arg(QUrl::fromLocalFile(path).toString())
                       .arg(platform::MediaClock::nowSeconds()));
}

void VideoRecorderFileOutput::fileOutputDidFinishRecording(
    const QString& path, const std::optional<platform::MediaError>& error)
{
    const QUrl url = QUrl::fromLocalFile(path);
    logger().debug(QStringLiteral("output: didFinishRecordingTo: ") + url.toString());
    const auto delegate = this->delegate().lock();
    // With the engine's delegate gone, the finish is only logged.
    if (!delegate)
        return;
    // A file the output could not write in full is not reported as a finished recording.
    if (error)
        delegate->recordingDidFail(ScreenRecorderEngineError::recordingFailed(error->message()));
    else
        delegate->recordingDidFinish(url);
}

} // namespace tarnvik::app
