/*
 * Feeds captured samples into a MovieWriter from a serial queue of its own. Each public call only
 * posts work to that queue, capturing a shared pointer to the output so that it lives until the
 * work runs. m_recording is touched only on the queue, while the atomic m_isRecording lets
 * receive() drop samples on the capture thread without queuing them. The writer is made at the
 * first video frame, which fixes the movie's size. Starts, samples and stops run in the order they
 * were posted.
 */
#include "Platform/FFmpeg/MovieFileOutput.h"

#include "Platform/FFmpeg/MovieWriter.h"
#include "Platform/Media/SharedSerialQueue.h"

namespace tarnvik::platform {

MovieFileOutput::MovieFileOutput()
    : m_queue(makeSharedSerialQueue(QStringLiteral("com.tarnvik.desktop.movie-file-output")))
{
}

MovieFileOutput::~MovieFileOutput() = default;

QString MovieFileOutput::description() const
{
    return QStringLiteral("<MovieFileOutput>");
}

void MovieFileOutput::receive(const SampleBuffer& sample)
{
    // Checked on the capture thread so that no sample is queued when no recording will take it;
    // write() checks m_recording again on the queue.
    if (!isRecording())
        return;
    m_queue->async([self = shared_from_this(), sample] { self->write(sample); });
}

void MovieFileOutput::receiveDrop(const SampleBuffer&)
{
}

void MovieFileOutput::startRecording(const QString& path, std::weak_ptr<FileOutputRecordingDelegate> delegate)
{
    m_queue->async([self = shared_from_this(), path, delegate = std::move(delegate)] {
        // A start while a recording exists is ignored: the first recording keeps its path and
        // delegate.
        if (self->m_recording)
            return;
        self->m_recording = Recording {path, delegate, {}, {}, {}};
        self->m_isRecording = true;
    });
}

void MovieFileOutput::stopRecording()
{
    m_queue->async([self = shared_from_this()] { self->finish(); });
}

bool MovieFileOutput::isRecording() const
{
    return m_isRecording;
}

void MovieFileOutput::write(const SampleBuffer& sample)
{
    if (!m_recording || !sample.isDataReady() || !sample.isPresentationTimeValid())
        return;
    if (!m_recording->writer) {
        if (sample.mediaType() != MediaType::video)
            return; // the movie starts with a picture
        startWriter(sample);
        if (!m_recording->writer)
            return;
    }
    auto& input = sample.mediaType() == MediaType::video ? m_recording->videoInput : m_recording->audioInput;
    // A sample the input cannot take now is dropped, not held back, so the queue never waits on
    // the encoder.
    if (input->isReadyForMoreMediaData())
        input->append(sample);
}

void MovieFileOutput::startWriter(const SampleBuffer& firstFrame)
{
    Recording& recording = *m_recording;
    const QSize size = firstFrame.pixelBuffer()->size();
    std::optional<MediaError> error;
    try {
        auto writer = std::make_shared<MovieWriter>(recording.path);
        recording.videoInput = MovieWriterInput::video(
            VideoTrackSettings::forFrameSize(QSize(size.width() & ~1, size.height() & ~1)));
        recording.audioInput = MovieWriterInput::audio({});
        writer->add(recording.videoInput);
        writer->add(recording.audioInput);
        // startWriting() returns false with error() set. Rethrowing that error sends it down the
        // same path as an error thrown by the constructor.
        if (!writer->startWriting())
            throw *writer->error();
        writer->startSession(firstFrame.ptsUs());
        recording.writer = std::move(writer);
    } catch (const MediaError& caught) {
        error = caught;
    }
    // A failure to start is reported as a finish with its error, never as a start.
    if (const auto delegate = recording.delegate.lock()) {
        if (error)
            delegate->fileOutputDidFinishRecording(recording.path, error);
        else
            delegate->fileOutputDidStartRecording(recording.path);
    }
    if (error) {
        m_recording.reset();
        m_isRecording = false;
    }
}

void MovieFileOutput::finish()
{
    if (!m_recording)
        return;
    // The recording is moved out before finishing, so a recording started after this stop can
    // begin while the old writer is still finishing.
    Recording recording = std::move(*m_recording);
    m_recording.reset();
    m_isRecording = false;
    const auto report = [recording](const std::optional<MediaError>& error) {
        if (const auto delegate = recording.delegate.lock())
            delegate->fileOutputDidFinishRecording(recording.path, error);
    };
    if (!recording.writer) {
        report(MediaError(
            MediaErrorKind::invalidState, QStringLiteral("the recording ended before its first frame")));
        return;
    }
    recording.videoInput->markAsFinished();
    recording.audioInput->markAsFinished();
    // The completion runs on the writer's thread and holds the writer alive until then. The report
    // is posted back to this queue, so the delegate hears it on the output's queue.
    recording.writer->finishWriting([self = shared_from_this(), writer = recording.writer, report] {
        const std::optional<MediaError> error = writer->error();
        self->m_queue->async([report, error] { report(error); });
    });
}

} // namespace tarnvik::platform
