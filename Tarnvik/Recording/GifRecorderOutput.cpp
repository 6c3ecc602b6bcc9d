#include "Tarnvik/Recording/GifRecorderOutput.h"

#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/SharedSerialQueue.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Util/AspectRatio.h"

#include <QFileInfo>

#include <cmath>

namespace tarnvik::app {

namespace {

// The GIF frame rate; a frame's presentation time is its number over this.
constexpr double framesPerSecond = 10;

QString statusText(platform::GifEncoderStatus status)
{
    return QString::fromUtf8(platform::gifEncoderStatusText(status));
}

// Whether the encoder failed at its file (then what it wrote so far stays and plays), not at its input.
bool isWriteFailure(platform::GifEncoderStatus status)
{
    return status == platform::gifEncoderNoSpace || status == platform::gifEncoderWriteFailed
        || status == platform::gifEncoderReadOnly || status == platform::gifEncoderFileTooLarge
        || status == platform::gifEncoderBadPath;
}

} // namespace

GifRecorderOutput::GifRecorderOutput(ScreenRecorderConfiguration configuration)
    : m_configuration(std::move(configuration)),
      m_queue(
          platform::makeSharedSerialQueue(QStringLiteral("com.tarnvik.desktop.screen-recorder.gif-output")))
{
}

GifRecorderOutput::~GifRecorderOutput()
{
    if (platform::GifEncoder* gif = m_state.lock()->gif)
        platform::gifEncoderFinish(gif);
}

QSize GifRecorderOutput::gifSize(const QSizeF& region)
{
    // Not a size at all: a cast of it to whole pixels would be undefined.
    if (!std::isfinite(region.width()) || !std::isfinite(region.height()) || region.width() <= 0
        || region.height() <= 0)
        return {};
    const util::AspectRatio ratio = util::AspectRatio::fromSize(region);
    double width = region.width();
    double height = region.height();
    if (ratio.isPortrait() && height > maxSize.height()) {
        width = ratio.widthRatio() * maxSize.height();
        height = maxSize.height();
    } else if (!ratio.isPortrait() && width > maxSize.width()) {
        height = ratio.heightRatio() * maxSize.width();
        width = maxSize.width();
    }
    return QSize(int(std::uint32_t(width)), int(std::uint32_t(height)));
}

void GifRecorderOutput::configure(platform::CaptureSession& session)
{
    if (!m_configuration.captureRegion)
        throw ScreenRecorderEngineError::invalidConfiguration(QStringLiteral("a GIF needs a region"));
    const QSize size = gifSize(m_configuration.captureRegion->size());
    if (size.isEmpty())
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("a GIF region of %1 × %2 points has no pixel to record")
                .arg(m_configuration.captureRegion->width())
                .arg(m_configuration.captureRegion->height()));
    auto videoOutput = std::make_shared<platform::VideoDataOutput>();
    videoOutput->setSampleBufferDelegate(weak_from_this(), m_queue);
    if (!session.canAddOutput(*videoOutput))
        throw ScreenRecorderEngineError::invalidConfiguration(
            QStringLiteral("the session cannot add the video output"));
    session.addOutput(videoOutput);
    m_videoOutput = videoOutput;

    const platform::GifEncoderSettings settings {
        std::uint32_t(size.width()), std::uint32_t(size.height()), 90, false, 0};
    auto state = m_state.lock();
    state->gif = platform::gifEncoderCreate(&settings);
    const platform::GifEncoderStatus status = state->gif ? platform::gifEncoderSetFileOutput(state->gif,
                                                  m_configuration.url().toLocalFile().toUtf8().constData())
                                                         : platform::gifEncoderInvalidArgument;
    if (status != platform::gifEncoderOk) {
        logger().error(QStringLiteral("configuring gif recording: %1").arg(status));
        throw ScreenRecorderEngineError::encoderError(status, statusText(status));
    }
}

void GifRecorderOutput::startRecording()
{
    logger().debug(QStringLiteral("startRecording()"));
    m_queue->async([self = shared_from_this()] { self->m_state.lock()->isRecording = true; });
}

void GifRecorderOutput::stopRecording()
{
    logger().debug(QStringLiteral("stopRecording()"));
    platform::GifEncoderStatus status = platform::gifEncoderInvalidArgument;
    std::int64_t frameCount = 0;
    {
        auto state = m_state.lock();
        state->isRecording = false;
        // An encoder that failed while recording was finished and reported then.
        if (state->hasFailed)
            return;
        status = platform::gifEncoderFinish(std::exchange(state->gif, nullptr));
        frameCount = state->frameCount;
    }
    logger().debug(QStringLiteral("gif encoder finished writing the file, status: %1").arg(status));
    const auto delegate = this->delegate().lock();
    if (status != platform::gifEncoderOk) {
        logger().error(QStringLiteral("writing gif recording: %1").arg(status));
        // Only a written file is reported as one; a GIF without frames leaves none.
        if (delegate)
            delegate->recordingDidFail(failure(status, frameCount));
        return;
    }
    if (delegate)
        delegate->recordingDidFinish(m_configuration.url());
}

ScreenRecorderEngineError GifRecorderOutput::failure(
    platform::GifEncoderStatus status, std::int64_t frameCount) const
{
    if (!isWriteFailure(status))
        return ScreenRecorderEngineError::encoderError(
            status, QStringLiteral("%1 after %2 frame(s)").arg(statusText(status)).arg(frameCount));
    // The finished encoder leaves the frames it wrote, and no file when there were none.
    const QUrl& url = m_configuration.url();
    return ScreenRecorderEngineError::writeFailed(
        statusText(status), QFileInfo::exists(url.toLocalFile()) ? std::optional(url) : std::nullopt);
}

void GifRecorderOutput::captureOutput(platform::DataOutput&, const platform::SampleBuffer& sample)
{
    std::optional<ScreenRecorderEngineError> failure;
    {
        auto state = m_state.lock();
        if (!state->isRecording || !state->gif)
            return;
        const auto& pixels = sample.pixelBuffer();
        if (!pixels) {
            logger().error(QStringLiteral("Couldn't get imageBuffer from sample buffer!"));
            return;
        }
        const double presentationTime = double(state->frameCount) / framesPerSecond;
        const platform::GifEncoderStatus status =
            platform::gifEncoderAddArgbFrame(state->gif, std::uint32_t(state->frameCount),
                std::uint32_t(pixels->width()), std::uint32_t(pixels->bytesPerRow()),
                std::uint32_t(pixels->height()), pixels->data(), presentationTime);
        if (status != platform::gifEncoderOk)
            logger().error(QStringLiteral("adding gif frame: %1").arg(status));
        // Only this frame was refused; any other failure is the encoder's for good, and ends the GIF
        // with what it has.
        if (status != platform::gifEncoderOk && status != platform::gifEncoderInvalidArgument) {
            state->isRecording = false;
            state->hasFailed = true;
            platform::gifEncoderFinish(std::exchange(state->gif, nullptr));
            failure = this->failure(status, state->frameCount);
        }
        // A refused frame still uses up its number and its time.
        ++state->frameCount;
    }
    // Outside the guard: the engine's guard comes before it.
    if (failure) {
        if (const auto delegate = this->delegate().lock())
            delegate->recordingDidFail(*failure);
    }
}

void GifRecorderOutput::captureOutputDidDrop(platform::DataOutput&, const platform::SampleBuffer& sample)
{
    // Before the start and after the end a frame is not the GIF's: its loss is none.
    if (!m_state.lock()->isRecording)
        return;
    logger().error(
        QStringLiteral("output didDrop %1 at %2").arg(sample.description()).arg(sample.ptsSeconds()));
}

} // namespace tarnvik::app
