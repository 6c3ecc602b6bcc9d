#include "Recorder/CanvasViews/CanvasRecorder.h"

#include "Platform/FFmpeg/AssetWriterStatus.h"
#include "Platform/Integration/Integration.h"
#include "Platform/Media/DevicePixels.h"
#include "Recorder/Devices/CaptureSessionError.h"
#include "Recorder/Logging.h"
#include "UICore/Screenshot.h"
#include "Util/Error.h"
#include "Util/FileStore.h"
#include "Util/Geometry.h"
#include "Util/MainThread.h"

#include <QCoro/QCoroSignal>
#include <QUuid>

#include <future>

namespace tarnvik::recorder {

namespace {

std::shared_ptr<platform::PixelBuffer> pixelsOf(const QImage& picture, QSize size)
{
    const QImage frame = picture.size() == size
        ? picture.convertToFormat(QImage::Format_RGB32)
        : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB32);
    const int bytesPerRow = size.width() * 4;
    auto pixels = std::make_shared<platform::PixelBuffer>(size.width(), size.height(), bytesPerRow,
        std::make_unique<platform::HeapPixelStorage>(std::size_t(bytesPerRow) * size.height()));
    // RGB32 is blue, green, red and an unused byte in memory: the frames' BGR0.
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(pixels->row(y), frame.constScanLine(y), std::size_t(bytesPerRow));
    return pixels;
}

QString statusName(const platform::MovieWriter& writer)
{
    return platform::assetWriterStatusName(int(writer.status()));
}

} // namespace

// Hands the microphone's blocks to the recorder, which outlives it: the recorder stops the
// microphone (and so its deliveries) before it goes.
class CanvasRecorder::MicrophoneSink final : public platform::SampleSink {
public:
    explicit MicrophoneSink(CanvasRecorder& recorder) : m_recorder(recorder) { }

    void receive(const platform::SampleBuffer& sample) override { m_recorder.receiveAudio(sample); }
    void receiveDrop(const platform::SampleBuffer&) override { }
    void inputDidFail(const platform::CaptureInput&, const QString& reason) override
    {
        logger().error(QStringLiteral("the microphone stopped: ") + reason);
        QMetaObject::invokeMethod(
            &m_recorder, [recorder = &m_recorder, reason] { emit recorder->microphoneFailed(reason); },
            Qt::QueuedConnection);
    }

private:
    CanvasRecorder& m_recorder;
};

CanvasRecorder::CanvasRecorder(QUrl outputUrl, QObject* parent)
    : CanvasRecorder(std::move(outputUrl), util::FileStore::temporaryDirectory(),
        &CanvasRecorder::defaultMicrophone, parent)
{
}

CanvasRecorder::CanvasRecorder(
    QUrl outputUrl, QUrl workingFolder, MicrophoneMaker makeMicrophone, QObject* parent)
    : QObject(parent), m_outputUrl(std::move(outputUrl)), m_makeMicrophone(std::move(makeMicrophone)),
      m_state(State {.timeline = ViewRecorderTimeline(30)})
{
    const QString path = workingFolder.toLocalFile() + QStringLiteral("/recording-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".mp4");
    try {
        m_writer = std::make_shared<platform::MovieWriter>(path);
        auto audioInput = platform::MovieWriterInput::audio({});
        if (!m_writer->canAdd(*audioInput)) {
            logger().error(QStringLiteral("Unable to add mic input to writer!"));
            throw CaptureSessionError(CaptureSessionErrorKind::failedToAddAudioInput);
        }
        m_writer->add(audioInput);
        m_audioInput = audioInput;
    } catch (const std::exception& error) {
        m_writerFailure = util::describe(error);
        m_writer.reset();
        logger().error(QStringLiteral("Error creating writer: ") + *m_writerFailure);
    }
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &CanvasRecorder::takeFrame);
}

CanvasRecorder::~CanvasRecorder()
{
    m_frameTimer.stop();
    m_state.lock()->recording = false;
    m_audioQueue.sync([this] { stopMicrophone(); });
}

std::shared_ptr<platform::AudioInput> CanvasRecorder::defaultMicrophone()
{
    const std::optional<platform::CaptureDevice> device = platform::integration().defaultMicrophone();
    if (!device)
        throw CaptureSessionError(CaptureSessionErrorKind::findingAudioDevice);
    return platform::integration().makeMicrophoneInput(*device);
}

void CanvasRecorder::startRecording()
{
    const int rate = std::clamp(framesPerSecond, 1, 120);
    {
        auto state = m_state.lock();
        if (state->finished)
            return;
        // The rate is fixed by the first start: the time line is counted in its frames.
        if (state->timeline.frameCount() == 0)
            state->timeline = ViewRecorderTimeline(rate);
        state->recording = true;
    }
    m_audioQueue.async([this] { startMicrophone(); });
    m_frameTimer.start(std::chrono::microseconds(1'000'000 / rate).count() / 1000);
}

void CanvasRecorder::stopRecording()
{
    m_state.lock()->recording = false;
    m_audioQueue.async([this] { stopMicrophone(); });
    m_frameTimer.stop();
}

void CanvasRecorder::startMicrophone()
{
    if (m_microphone || !m_makeMicrophone)
        return;
    try {
        std::shared_ptr<platform::AudioInput> microphone = m_makeMicrophone();
        if (!microphone)
            return;
        m_microphoneSink = std::make_shared<MicrophoneSink>(*this);
        microphone->start(m_microphoneSink);
        m_microphone = std::move(microphone);
    } catch (const std::exception& error) {
        const QString reason = util::describe(error);
        logger().error(QStringLiteral("Error creating writer: ") + reason);
        QMetaObject::invokeMethod(
            this, [this, reason] { emit microphoneFailed(reason); }, Qt::QueuedConnection);
    }
}

void CanvasRecorder::stopMicrophone()
{
    if (const std::shared_ptr<platform::AudioInput> microphone = std::exchange(m_microphone, nullptr))
        microphone->stop();
}

void CanvasRecorder::takeFrame()
{
    const std::optional<QImage> picture =
        recordingView ? uicore::Screenshot::of(recordingView, cropRect) : std::nullopt;
    if (!picture) {
        logger().error(QStringLiteral("Unable to get image frame"));
        emit frameMissed();
        return;
    }
    m_videoQueue.async([this, image = *picture] { processFrame(image); });
}

void CanvasRecorder::setUpVideoInput(QSize size)
{
    auto videoInput = platform::MovieWriterInput::video(platform::VideoTrackSettings::forFrameSize(size));
    logger().debug(
        QStringLiteral("video settings: H.264, video size: %1x%2").arg(size.width()).arg(size.height()));
    if (!m_writer->canAdd(*videoInput)) {
        logger().error(QStringLiteral("Unable to add video input to writer!"));
        throw CaptureSessionError(CaptureSessionErrorKind::failedToAddVideoInput);
    }
    m_writer->add(videoInput);
    m_videoInput = videoInput;
}

void CanvasRecorder::processFrame(const QImage& picture)
{
    if (!m_writer)
        return;
    auto state = m_state.lock();
    if (!state->recording || state->finished)
        return;
    if (!state->startedSession && m_writer->status() == platform::AssetWriterStatus::unknown) {
        const QSize size = platform::evenDevicePixelSize(QSizeF(picture.size()), 1).expandedTo(QSize(2, 2));
        logger().debug(
            QStringLiteral("first frame received - recording size: ") + util::sizeText(QSizeF(size)));
        try {
            if (!m_videoInput)
                setUpVideoInput(size);
            if (!m_writer->startWriting())
                throw CaptureSessionError(CaptureSessionErrorKind::failedToStartWriting);
            m_writer->startSession(0);
            state->startedSession = true;
            logger().debug(QStringLiteral("session started"));
        } catch (const std::exception& error) {
            logger().error(QStringLiteral("Error setting up video input: ") + util::describe(error));
        }
    }
    const std::int64_t timeUs = state->timeline.takeFrameTimeUs();
    if (!m_videoInput || !m_videoInput->isReadyForMoreMediaData())
        return;
    const platform::VideoTrackSettings settings =
        std::get<platform::VideoTrackSettings>(m_videoInput->settings());
    const std::int64_t durationUs = 1'000'000 / state->timeline.framesPerSecond();
    m_videoInput->append(platform::SampleBuffer::video(
        pixelsOf(picture, QSize(settings.width, settings.height)), timeUs, durationUs));
}

void CanvasRecorder::receiveAudio(const platform::SampleBuffer& sample)
{
    auto state = m_state.lock();
    if (!state->recording || !state->startedSession || state->finished || !sample.isPresentationTimeValid()
        || !m_audioInput->isReadyForMoreMediaData())
        return;
    const bool isFirst = !state->timeline.hasAudio();
    const std::int64_t timeUs = state->timeline.audioTimeUs(sample.ptsUs());
    if (isFirst)
        logger().debug(QStringLiteral("got first audio sample at %1").arg(sample.ptsSeconds()));
    if (const std::optional<platform::SampleBuffer> shifted =
            sample.adjustingTimestamps(sample.ptsUs() - timeUs))
        m_audioInput->append(*shifted);
    else
        logger().error(QStringLiteral("creating adjusted audio buffer"));
}

QCoro::Task<QUrl> CanvasRecorder::finishRecording()
{
    if (m_isFinishing)
        co_await qCoro(this, &CanvasRecorder::finishDone);
    if (m_finishError)
        std::rethrow_exception(m_finishError);
    if (m_finishedUrl)
        co_return QUrl(*m_finishedUrl);
    m_isFinishing = true;
    const QPointer<CanvasRecorder> self(this);
    std::optional<QUrl> url;
    try {
        url = co_await finish();
    } catch (...) {
        if (!self)
            throw;
        m_finishError = std::current_exception();
    }
    if (!self)
        co_return url.value_or(QUrl());
    m_isFinishing = false;
    m_finishedUrl = url;
    emit finishDone();
    if (m_finishError)
        std::rethrow_exception(m_finishError);
    co_return QUrl(*url);
}

QCoro::Task<QUrl> CanvasRecorder::finish()
{
    stopRecording();
    if (!m_writer) {
        logger().error(QStringLiteral("finishing without a writer: ") + m_writerFailure.value_or(QString()));
        throw CaptureSessionError(CaptureSessionErrorKind::failedToCreateWriter);
    }
    auto work = [this] {
        logger().debug(QStringLiteral("finish() - status: ") + statusName(*m_writer));
        {
            auto state = m_state.lock();
            state->finished = true;
            if (m_writer->status() != platform::AssetWriterStatus::writing) {
                if (const auto error = m_writer->error())
                    logger().error(QStringLiteral("Writer has error at finish() - ") + error->message());
                throw CaptureSessionError(CaptureSessionErrorKind::invalidState);
            }
            m_videoInput->markAsFinished();
            m_audioInput->markAsFinished();
        }
        std::promise<void> done;
        m_writer->finishWriting([&done] { done.set_value(); });
        done.get_future().wait();
        logger().debug(QStringLiteral("finished writing video, writer status: ") + statusName(*m_writer));
        if (m_writer->status() != platform::AssetWriterStatus::completed) {
            logger().error(QStringLiteral("writing the movie failed: ")
                + (m_writer->error() ? m_writer->error()->message() : QStringLiteral("no reason given")));
            throw CaptureSessionError(CaptureSessionErrorKind::invalidState);
        }
        const QUrl written = QUrl::fromLocalFile(m_writer->outputPath());
        if (!util::FileStore::fileExists(written))
            throw CaptureSessionError(CaptureSessionErrorKind::fileNotFound);
        util::FileStore::moveFile(written, m_outputUrl, util::FileStore::ExistingFile::replace);
        logger().debug(QStringLiteral("Moved file to container: ") + m_outputUrl.toString());
        return m_outputUrl;
    };
    co_return co_await util::runOnQueue(m_videoQueue, std::move(work));
}

} // namespace tarnvik::recorder
