#include "Tarnvik/Recording/VideoRecorderDataOutput.h"

#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/DevicePixels.h"
#include "Platform/Media/SharedSerialQueue.h"
#include "Tarnvik/Audio/AudioEngine.h"
#include "Tarnvik/Audio/AudioEngineError.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Tarnvik/Recording/SessionAudioInputs.h"
#include "Util/Error.h"
#include "Util/Geometry.h"

#include <QFileInfo>

namespace tarnvik::app {

namespace {

using platform::AssetWriterStatus;
using platform::MediaErrorKind;
using platform::MediaType;

// Why the movie file cannot be written, in words for the user; the error's own message for causes
// without words of their own.
QString causeOf(const platform::MediaError& error)
{
    switch (error.kind()) {
    case MediaErrorKind::noSpace:
        return QStringLiteral("the disk is full");
    case MediaErrorKind::readOnly:
        return QStringLiteral("the recordings folder cannot be written");
    case MediaErrorKind::badPath:
        return QStringLiteral("the recordings folder is missing");
    case MediaErrorKind::fileTooLarge:
        return QStringLiteral("the movie is larger than the system allows a file to be");
    default:
        return error.message();
    }
}

// The cause with the details of where, for a writer that could not be made.
QString setUpFailureOf(const platform::MediaError& error)
{
    const QString cause = causeOf(error);
    return cause == error.message() ? cause : QStringLiteral("%1 (%2)").arg(cause, error.message());
}

// The text form of a value that may be absent: Optional("value") or nil.
QString optionalText(const std::optional<QString>& value)
{
    return value ? QStringLiteral("Optional(\"%1\")").arg(*value) : QStringLiteral("nil");
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

VideoRecorderDataOutput::VideoRecorderDataOutput(
    ScreenRecorderConfiguration configuration, std::shared_ptr<CaptureDevices> devices)
    : m_configuration(std::move(configuration)), m_devices(std::move(devices)),
      m_audioVideoQueue(platform::makeSharedSerialQueue(
          QStringLiteral("com.tarnvik.desktop.screen-recorder.audio-video-output")))
{
    // A failure is the recording's: configure() reports it to the engine, which logs it.
    try {
        configureAssetWriter();
    } catch (const platform::MediaError& error) {
        m_writerFailure = setUpFailureOf(error);
    } catch (const std::exception& error) {
        m_writerFailure = util::describe(error);
    }
}

VideoRecorderDataOutput::~VideoRecorderDataOutput() = default;

QSize VideoRecorderDataOutput::movieFrameSize(const QSizeF& points, double devicePixelRatio)
{
    return platform::evenDevicePixelSize(points, devicePixelRatio).expandedTo(QSize(2, 2));
}

double VideoRecorderDataOutput::devicePixelRatio() const
{
    try {
        if (const auto display = m_configuration.captureDisplay(m_devices->displays()))
            return display->devicePixelRatio;
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("reading the displays: ") + util::describe(error));
    }
    return 1;
}

void VideoRecorderDataOutput::configureAssetWriter()
{
    m_assetWriter = std::make_shared<platform::MovieWriter>(m_configuration.url().toLocalFile());
    // Writer inputs always take their media in real time: they refuse what the encoder has no room for.
    auto audioInput = platform::MovieWriterInput::audio({});
    if (!m_assetWriter->canAdd(*audioInput)) {
        logger().error(QStringLiteral("Unable to add audio input to writer!"));
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the writer cannot add the audio input"));
    }
    m_assetWriter->add(audioInput);
    m_audioInput = audioInput;

    logger().debug(QStringLiteral("using video size of ") + util::sizeText(m_configuration.size));
    const QSize frameSize = movieFrameSize(m_configuration.size, devicePixelRatio());
    auto videoInput =
        platform::MovieWriterInput::video(platform::VideoTrackSettings::forFrameSize(frameSize));
    if (!m_assetWriter->canAdd(*videoInput))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the writer cannot add the video input"));
    m_assetWriter->add(videoInput);
    m_videoInput = videoInput;
}

void VideoRecorderDataOutput::configure(platform::CaptureSession& session)
{
    // Without a writer nothing could be kept: the recording fails now, not after the user has recorded.
    if (m_writerFailure)
        throw ScreenRecorderEngineError::recordingFailed(*m_writerFailure);
    configureAudio(session);

    auto audioOutput = std::make_shared<platform::AudioDataOutput>();
    audioOutput->setSampleBufferDelegate(weak_from_this(), m_audioVideoQueue);
    if (!session.canAddOutput(*audioOutput))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the session cannot add the audio output"));
    session.addOutput(audioOutput);
    m_audioOutput = audioOutput;

    auto videoOutput = std::make_shared<platform::VideoDataOutput>();
    videoOutput->setAlwaysDiscardsLateVideoFrames(false);
    videoOutput->setSampleBufferDelegate(weak_from_this(), m_audioVideoQueue);
    if (!session.canAddOutput(*videoOutput))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the session cannot add the video output"));
    session.addOutput(videoOutput);
    m_videoOutput = videoOutput;
}

void VideoRecorderDataOutput::configureAudio(platform::CaptureSession& session)
{
    if (!m_configuration.microphone)
        return;
    SessionAudioInputs inputs(session, *m_devices);
    if (!m_configuration.captureSystemAudio) {
        logger().debug(QStringLiteral("System audio not enabled, capturing directly from microphone"));
        inputs.addAudioInput(*m_configuration.microphone);
        return;
    }
    logger().debug(QStringLiteral("System audio enabled, using audio engine"));
    m_audioEngine = std::make_unique<AudioEngine>(*m_configuration.microphone);
    try {
        m_audioEngine->setup(inputs);
    } catch (const AudioEngineError& error) {
        // Its kind names the failure for the log, where the engine wrote it; the person recording is
        // told in words.
        throw ScreenRecorderEngineError::invalidConfiguration(error.reason());
    }
}

void VideoRecorderDataOutput::startRecording()
{
    logger().debug(QStringLiteral("startRecording()"));
    m_state.lock()->isRecording = true;
}

void VideoRecorderDataOutput::stopRecording()
{
    logger().debug(QStringLiteral("stopRecording()"));
    // The session has stopped: nothing needs the mixed input any more, and the user's sound comes back now.
    m_audioEngine.reset();
    std::optional<ScreenRecorderEngineError> failure;
    {
        auto state = m_state.lock();
        state->isRecording = false;
        // A writer that failed while recording has been reported then.
        if (state->hasFailed)
            return;
        const AssetWriterStatus status = m_assetWriter ? m_assetWriter->status() : AssetWriterStatus::unknown;
        if (status == AssetWriterStatus::writing) {
            m_videoInput->markAsFinished();
            m_audioInput->markAsFinished();
            m_assetWriter->finishWriting(
                [self = shared_from_this()] { self->m_audioVideoQueue->async([self] { self->finish(); }); });
            return;
        }
        if (status == AssetWriterStatus::failed) {
            failure = writerDidFail(*state);
        } else {
            const std::optional<QString> statusName =
                m_assetWriter ? std::optional(platform::assetWriterStatusName(int(status))) : std::nullopt;
            logger().error(QStringLiteral("Asset writer in invalid state: ") + optionalText(statusName));
            // No file can come of this recording; the owner must hear of it.
            failure = ScreenRecorderEngineError::recordingFailed(m_assetWriter
                    ? QStringLiteral("the recording ended before its first frame")
                    : QStringLiteral("the movie file could not be prepared"));
        }
    }
    if (const auto delegate = this->delegate().lock())
        delegate->recordingDidFail(*failure);
}

void VideoRecorderDataOutput::finish()
{
    const AssetWriterStatus status = m_assetWriter->status();
    logger().debug(QStringLiteral("finished writing video, writer status: ")
        + platform::assetWriterStatusName(int(status)));
    const auto delegate = this->delegate().lock();
    if (status == AssetWriterStatus::completed) {
        if (const auto problem = m_assetWriter->rewriteError())
            logger().error(
                QStringLiteral("the movie keeps its recorded form; moving its index to the front failed: ")
                + problem->message());
        if (delegate)
            delegate->recordingDidFinish(QUrl::fromLocalFile(m_assetWriter->outputPath()));
        return;
    }
    const ScreenRecorderEngineError failure = writerDidFail(*m_state.lock());
    if (delegate)
        delegate->recordingDidFail(failure);
}

ScreenRecorderEngineError VideoRecorderDataOutput::writerDidFail(RecordingState& state)
{
    state.isRecording = false;
    state.hasFailed = true;
    const platform::MediaError error = m_assetWriter->error().value_or(
        platform::MediaError(MediaErrorKind::ioError, QStringLiteral("the movie writer stopped")));
    logger().error(QStringLiteral("writing the movie failed! ") + error.message());
    // The writer leaves no file without a picture that plays; one it keeps plays up to the failure.
    const QString path = m_assetWriter->outputPath();
    return ScreenRecorderEngineError::writeFailed(
        causeOf(error), QFileInfo::exists(path) ? std::optional(QUrl::fromLocalFile(path)) : std::nullopt);
}

void VideoRecorderDataOutput::captureOutput(
    platform::DataOutput& output, const platform::SampleBuffer& sample)
{
    std::optional<ScreenRecorderEngineError> failure;
    {
        auto state = m_state.lock();
        if (!state->isRecording)
            return;
        MediaType type;
        if (&output == m_videoOutput.get()) {
            type = MediaType::video;
        } else if (&output == m_audioOutput.get()) {
            type = MediaType::audio;
        } else {
            logger().error(QStringLiteral("Unhandled output: ") + output.description()
                + QStringLiteral(", connection: ") + sample.description());
            return;
        }
        if (sample.isValid() && sample.isDataReady() && sample.ptsSeconds() > 0) {
            failure = write(sample, type, *state);
        } else {
            logger().debug(
                QStringLiteral("ignoring %1 sample buffer - isValid? %2, data ready? %3, 0 seconds "
                               "timestamp? %4, pts isValid? %5, seconds: %4")
                    .arg(platform::mediaTypeName(type), yesNo(sample.isValid()), yesNo(sample.isDataReady()))
                    .arg(sample.ptsSeconds())
                    .arg(yesNo(sample.isPresentationTimeValid())));
        }
    }
    // Outside the guard: the engine's guard comes before it.
    if (failure) {
        if (const auto delegate = this->delegate().lock())
            delegate->recordingDidFail(*failure);
    }
}

std::optional<ScreenRecorderEngineError> VideoRecorderDataOutput::write(
    const platform::SampleBuffer& sample, MediaType type, RecordingState& state)
{
    if (m_assetWriter->status() == AssetWriterStatus::unknown) {
        // The movie begins with its first picture: sound from before it is not part of it.
        if (type != MediaType::video)
            return std::nullopt;
        logger().debug(QStringLiteral("starting asset writer session at %1, media type: video")
                           .arg(sample.ptsSeconds()));
        if (m_assetWriter->startWriting())
            m_assetWriter->startSession(sample.ptsUs());
    }
    const auto& input = type == MediaType::video ? m_videoInput : m_audioInput;
    if (m_assetWriter->status() == AssetWriterStatus::writing && input->isReadyForMoreMediaData()
        && input->append(sample))
        return std::nullopt;
    // The writer fails on its own thread (a full disk): then the recording can go no further.
    if (m_assetWriter->status() != AssetWriterStatus::writing)
        return writerDidFail(state);
    const QString typeName = platform::mediaTypeName(type);
    if (!input->isReadyForMoreMediaData()) {
        logger().error(QStringLiteral("ignoring %1 sample - input not ready, %2")
                           .arg(typeName)
                           .arg(sample.ptsSeconds()));
        return std::nullopt;
    }
    const auto error = m_assetWriter->error();
    logger().error(QStringLiteral("writing %1 sample failed, error: %2")
                       .arg(typeName, optionalText(error ? std::optional(error->message()) : std::nullopt)));
    return std::nullopt;
}

void VideoRecorderDataOutput::captureOutputDidDrop(
    platform::DataOutput& output, const platform::SampleBuffer& sample)
{
    // Before the start and after the end a sample is not the movie's: its loss is none.
    if (!m_state.lock()->isRecording)
        return;
    logger().error(QStringLiteral("captureOutput: ") + output.description()
        + QStringLiteral(" didDrop sampleBuffer: ") + sample.description() + QStringLiteral(" from ")
        + platform::mediaTypeName(sample.mediaType()) + QStringLiteral(" capture"));
}

} // namespace tarnvik::app
