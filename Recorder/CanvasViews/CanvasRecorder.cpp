/*
 * Records a Qt Quick item into a movie by drawing it on a timer, converting and appending each
 * picture on a serial video queue, and appending microphone blocks from the microphone's own
 * thread. Shared holds the state these threads agree on behind one lock: whether recording runs,
 * whether the writer's session has started, whether finishing has begun, and the time line. A
 * start makes the time line if it has no frames yet, opens the microphone on its queue and starts
 * the timer. The first frame on the video queue adds the video input and starts the writer's
 * session. Finishing runs on the video queue after every frame already queued, marks both inputs
 * finished, waits for the writer and moves the file to the output URL.
 */
#include "Recorder/CanvasViews/CanvasRecorder.h"

#include "Platform/FFmpeg/AssetWriterStatus.h"
#include "Platform/Integration/Integration.h"
#include "Platform/Media/DevicePixels.h"
#include "Recorder/CanvasViews/ViewRecorderTimeline.h"
#include "Recorder/Devices/CaptureSessionError.h"
#include "Recorder/Logging.h"
#include "UICore/Screenshot.h"
#include "Util/Error.h"
#include "Util/FileStore.h"
#include "Util/Geometry.h"
#include "Util/Guarded.h"
#include "Util/MainThread.h"

#include <QCoro/QCoroSignal>
#include <QUuid>

#include <future>

namespace tarnvik::recorder {

namespace {

// Gives the picture at exactly the movie's size in 32-bit pixels, stretching it without keeping
// its aspect ratio when the size differs.
std::shared_ptr<platform::PixelBuffer> pixelsOf(const QImage& picture, QSize size)
{
    const QImage frame = picture.size() == size
        ? picture.convertToFormat(QImage::Format_RGB32)
        : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB32);
    // Four bytes a pixel and no padding, so a 640×360 movie gives rows of 2560 bytes and a 921
    // 600-byte buffer; each row is copied from its own scan line, so the picture's line stride
    // does not matter.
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

// What the recorder shares with the microphone's thread and the video queue. The microphone may
// deliver after the recorder has gone (see Microphone), so this lives as long as either holds it.
struct CanvasRecorder::Shared {
    // Everything here is read and changed only under the lock of state below.
    struct State {
        bool recording = false;
        bool startedSession = false;
        bool finished = false;
        ViewRecorderTimeline timeline;
    };

    explicit Shared(CanvasRecorder* recorder) : recorder(recorder) { }

    // Any thread: tells the recorder, if it is still there, on the main thread.
    void tellMicrophoneFailed(const QString& reason) const
    {
        util::dispatchToMain(
            recorder, [recorder = recorder, reason] { emit recorder->microphoneFailed(reason); });
    }

    // Only a placeholder: startRecording() replaces it with the chosen rate while no frame has
    // been counted.
    util::Guarded<State> state {State {.timeline = ViewRecorderTimeline(30)}};
    // Set by the recorder's constructor, before anything else can see it; read-only afterwards.
    std::shared_ptr<platform::MovieWriterInput> audioInput;
    // Taken on the main thread, so that other threads may ask whether the recorder is still there.
    const QPointer<CanvasRecorder> recorder;
};

// Hands the microphone's blocks to the movie's audio input while the recording runs.
class CanvasRecorder::MicrophoneSink final : public platform::SampleSink {
public:
    explicit MicrophoneSink(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) { }

    void receive(const platform::SampleBuffer& sample) override;
    // Blocks the microphone dropped are ignored; the movie simply has a gap in its sound.
    void receiveDrop(const platform::SampleBuffer&) override { }
    void inputDidFail(const platform::CaptureInput&, const QString& reason) override
    {
        logger().error(QStringLiteral("the microphone stopped: ") + reason);
        m_shared->tellMicrophoneFailed(reason);
    }

private:
    const std::shared_ptr<Shared> m_shared;
};

// The microphone and the queue it is opened and closed on, either of which the sound server may keep
// waiting. The recorder holds it, and hands it to a background hop to close when it goes. Its queue
// is its last member: ending it runs the tasks already queued, which use the members above.
struct CanvasRecorder::Microphone {
    Microphone(MicrophoneMaker make, std::shared_ptr<Shared> shared)
        : make(std::move(make)), shared(std::move(shared))
    {
    }

    void start(); // the queue
    void stop(); // the queue

    const MicrophoneMaker make;
    const std::shared_ptr<Shared> shared;
    std::shared_ptr<platform::AudioInput> input; // the queue
    util::SerialQueue queue {QStringLiteral("com.tarnvik.canvas-recorder.audio")};
};

CanvasRecorder::CanvasRecorder(QUrl outputUrl, QObject* parent)
    : CanvasRecorder(std::move(outputUrl), util::FileStore::temporaryDirectory(),
        &CanvasRecorder::defaultMicrophone, parent)
{
}

// The working file gets a fresh upper-case UUID in its name, so recorders sharing a folder never
// write to the same file.
CanvasRecorder::CanvasRecorder(
    QUrl outputUrl, QUrl workingFolder, MicrophoneMaker makeMicrophone, QObject* parent)
    : QObject(parent), m_outputUrl(std::move(outputUrl)), m_shared(std::make_shared<Shared>(this)),
      m_microphone(std::make_shared<Microphone>(std::move(makeMicrophone), m_shared))
{
    const QString path = workingFolder.toLocalFile() + QStringLiteral("/recording-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".mp4");
    // Any failure here leaves m_writer null and m_writerFailure set: processFrame() then ignores
    // every picture and finish() throws failedToCreateWriter.
    try {
        m_writer = std::make_shared<platform::MovieWriter>(path);
        auto audioInput = platform::MovieWriterInput::audio({});
        if (!m_writer->canAdd(*audioInput)) {
            logger().error(QStringLiteral("Unable to add mic input to writer!"));
            throw CaptureSessionError(CaptureSessionErrorKind::failedToAddAudioInput);
        }
        m_writer->add(audioInput);
        // Set only when the writer was made, and startedSession can only become true with a
        // writer, so receive() tests audioInput last in its condition.
        m_shared->audioInput = audioInput;
    } catch (const std::exception& error) {
        m_writerFailure = util::describe(error);
        m_writer.reset();
        logger().error(QStringLiteral("Error creating writer: ") + *m_writerFailure);
    }
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &CanvasRecorder::takeFrame);
}

// Clearing recording makes any frame still queued and any block still arriving return without
// writing.
CanvasRecorder::~CanvasRecorder()
{
    m_frameTimer.stop();
    m_shared->state.lock()->recording = false;
    // The microphone may still be opening or closing, waiting for the sound server: the hop waits for
    // that instead of the main thread, closes it and then lets it and its queue go.
    auto closeMicrophone = [microphone = std::move(m_microphone)]() mutable {
        // sync waits for the start or stop tasks already queued, so the microphone is stopped even
        // if a start was still pending.
        microphone->queue.sync([&microphone] { microphone->stop(); });
        // Releasing here lets the Microphone and its queue be destroyed on this background thread
        // rather than on the main thread.
        microphone.reset();
    };
    util::runInBackground(std::move(closeMicrophone));
}

std::shared_ptr<platform::AudioInput> CanvasRecorder::defaultMicrophone()
{
    const std::optional<platform::CaptureDevice> device = platform::integration().defaultMicrophone();
    if (!device)
        throw CaptureSessionError(CaptureSessionErrorKind::findingAudioDevice);
    return platform::integration().makeMicrophoneInput(*device);
}

// Does nothing once finishing has begun, so a finished movie can never gain frames.
void CanvasRecorder::startRecording()
{
    // For example 0 gives 1 frame a second and 240 gives 120.
    const int rate = std::clamp(framesPerSecond, 1, 120);
    {
        auto state = m_shared->state.lock();
        if (state->finished)
            return;
        // The rate is fixed by the first start: the time line is counted in its frames.
        if (state->timeline.frameCount() == 0)
            state->timeline = ViewRecorderTimeline(rate);
        state->recording = true;
    }
    // The raw pointer stays valid because the destructor hands the Microphone to a hop that drains
    // this queue before releasing it.
    m_microphone->queue.async([microphone = m_microphone.get()] { microphone->start(); });
    // The interval in whole milliseconds: 30 a second gives 1 000 000 / 30 = 33 333 µs, so 33 ms;
    // 120 gives 8 ms.
    m_frameTimer.start(std::chrono::microseconds(1'000'000 / rate).count() / 1000);
}

void CanvasRecorder::stopRecording()
{
    m_shared->state.lock()->recording = false;
    m_microphone->queue.async([microphone = m_microphone.get()] { microphone->stop(); });
    m_frameTimer.stop();
}

void CanvasRecorder::Microphone::start()
{
    // A second start while the microphone is open does nothing, and with no maker the recording
    // has no sound.
    if (input || !make)
        return;
    try {
        std::shared_ptr<platform::AudioInput> made = make();
        if (!made)
            return;
        // input is stored only after start succeeds, so a throwing start leaves it empty and a
        // later start tries again.
        made->start(std::make_shared<MicrophoneSink>(shared));
        input = std::move(made);
    } catch (const std::exception& error) {
        const QString reason = util::describe(error);
        logger().error(QStringLiteral("Error creating writer: ") + reason);
        shared->tellMicrophoneFailed(reason);
    }
}

void CanvasRecorder::Microphone::stop()
{
    // Clearing input before stopping lets a later start make a new one; with nothing open this
    // does nothing.
    if (const std::shared_ptr<platform::AudioInput> stopping = std::exchange(input, nullptr))
        stopping->stop();
}

// Runs on the main thread from the timer; only the drawing happens here, while conversion and
// writing go to the video queue.
void CanvasRecorder::takeFrame()
{
    const std::optional<QImage> picture =
        recordingView ? uicore::Screenshot::of(recordingView, cropRect) : std::nullopt;
    if (!picture) {
        logger().error(QStringLiteral("Unable to get image frame"));
        emit frameMissed();
        return;
    }
    // The picture is captured by value, so the task does not depend on anything the main thread
    // does afterwards.
    m_videoQueue.async([this, image = *picture] { processFrame(image); });
}

// Called only while m_videoInput is empty; the movie's size is fixed here by the first picture.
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
    // The lock is held for the whole frame, so audio cannot interleave between the session start
    // and the frame's time.
    auto state = m_shared->state.lock();
    if (!state->recording || state->finished)
        return;
    // A setup failure is only logged: startedSession stays false, so no sound is written, and the
    // next frame tries again while the writer's status is still unknown.
    if (!state->startedSession && m_writer->status() == platform::AssetWriterStatus::unknown) {
        // A picture of 1×1 still gives a 2×2 movie.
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
    // The time is taken before the readiness check, so a picture the input cannot accept still
    // uses its place on the time line.
    const std::int64_t timeUs = state->timeline.takeFrameTimeUs();
    if (!m_videoInput || !m_videoInput->isReadyForMoreMediaData())
        return;
    const platform::VideoTrackSettings settings =
        std::get<platform::VideoTrackSettings>(m_videoInput->settings());
    // At 30 frames a second each frame lasts 33 333 µs.
    const std::int64_t durationUs = 1'000'000 / state->timeline.framesPerSecond();
    m_videoInput->append(platform::SampleBuffer::video(
        pixelsOf(picture, QSize(settings.width, settings.height)), timeUs, durationUs));
}

void CanvasRecorder::MicrophoneSink::receive(const platform::SampleBuffer& sample)
{
    auto state = m_shared->state.lock();
    const std::shared_ptr<platform::MovieWriterInput>& audioInput = m_shared->audioInput;
    // Sound is written only after the first frame started the session, so blocks before it are
    // dropped.
    if (!state->recording || !state->startedSession || state->finished || !sample.isPresentationTimeValid()
        || !audioInput->isReadyForMoreMediaData())
        return;
    const bool isFirst = !state->timeline.hasAudio();
    const std::int64_t timeUs = state->timeline.audioTimeUs(sample.ptsUs());
    if (isFirst)
        logger().debug(QStringLiteral("got first audio sample at %1").arg(sample.ptsSeconds()));
    // The shift is the microphone's clock minus the time line: a block at 5 200 000 µs placed at
    // 400 000 µs gives 4 800 000.
    if (const std::optional<platform::SampleBuffer> shifted =
            sample.adjustingTimestamps(sample.ptsUs() - timeUs))
        audioInput->append(*shifted);
    else
        logger().error(QStringLiteral("creating adjusted audio buffer"));
}

// A second caller waits for finishDone() and then gets the first call's URL or exception.
QCoro::Task<QUrl> CanvasRecorder::finishRecording()
{
    if (m_isFinishing)
        co_await qCoro(this, &CanvasRecorder::finishDone);
    if (m_finishError)
        std::rethrow_exception(m_finishError);
    if (m_finishedUrl)
        co_return QUrl(*m_finishedUrl);
    m_isFinishing = true;
    // The recorder may be destroyed while finish() is awaited; self tells whether any member may
    // still be touched.
    const QPointer<CanvasRecorder> self(this);
    std::optional<QUrl> url;
    try {
        url = co_await finish();
    } catch (...) {
        // With the recorder gone there is nowhere to keep the error, so it goes straight to this
        // caller.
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

// Stopping first ends the timer and the microphone; frames already queued still run before work,
// since the queue is serial.
QCoro::Task<QUrl> CanvasRecorder::finish()
{
    stopRecording();
    if (!m_writer) {
        logger().error(QStringLiteral("finishing without a writer: ") + m_writerFailure.value_or(QString()));
        throw CaptureSessionError(CaptureSessionErrorKind::failedToCreateWriter);
    }
    // Runs on the video queue, after every frame queued before it.
    auto work = [this] {
        logger().debug(QStringLiteral("finish() - status: ") + statusName(*m_writer));
        {
            auto state = m_shared->state.lock();
            // Set before the status check, so even a failed finish stops any later frame or block
            // from being written.
            state->finished = true;
            // The writer is writing only after a frame started the session, which also means
            // m_videoInput exists; a recording with no frame fails here.
            if (m_writer->status() != platform::AssetWriterStatus::writing) {
                if (const auto error = m_writer->error())
                    logger().error(QStringLiteral("Writer has error at finish() - ") + error->message());
                throw CaptureSessionError(CaptureSessionErrorKind::invalidState);
            }
            m_videoInput->markAsFinished();
            m_shared->audioInput->markAsFinished();
        }
        // Blocks the video queue's thread, not the main thread, until the writer reports
        // completion.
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
        // An existing file at the output URL is replaced.
        util::FileStore::moveFile(written, m_outputUrl, util::FileStore::ExistingFile::replace);
        logger().debug(QStringLiteral("Moved file to container: ") + m_outputUrl.toString());
        return m_outputUrl;
    };
    co_return co_await util::runOnQueue(m_videoQueue, std::move(work));
}

} // namespace tarnvik::recorder
