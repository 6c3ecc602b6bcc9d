#pragma once

#include "Platform/Media/CaptureOutput.h"
#include "Platform/Media/MediaError.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace tarnvik::util {
class SerialQueue;
}

namespace tarnvik::platform {

class MovieWriter;
class MovieWriterInput;

// Hears when a movie file output starts and finishes a file; on the output's own queue.
class FileOutputRecordingDelegate {
public:
    virtual ~FileOutputRecordingDelegate() = default;
    virtual void fileOutputDidStartRecording(const QString& path) = 0;
    // `error` is set when the file could not be written in full; what was written stays.
    virtual void fileOutputDidFinishRecording(
        const QString& path, const std::optional<MediaError>& error) = 0;
};

// Records the session's picture and sound straight into a movie file (H.264 and 48 kHz mono AAC in
// MP4, through MovieWriter) between startRecording() and stopRecording(). The movie's size is the first
// frame's; its time 0 is the first frame's time, and sound from before it is cut. Samples are handled
// on the output's own queue, never on the capture threads.
class MovieFileOutput final : public CaptureOutput, public std::enable_shared_from_this<MovieFileOutput> {
public:
    MovieFileOutput();
    ~MovieFileOutput() override;

    QList<MediaType> mediaTypes() const override { return {MediaType::video, MediaType::audio}; }
    QString description() const override;
    void receive(const SampleBuffer& sample) override;
    void receiveDrop(const SampleBuffer& sample) override;

    // Any thread. The file must not exist; a failure to make it is reported as the finish with an error.
    void startRecording(const QString& path, std::weak_ptr<FileOutputRecordingDelegate> delegate);
    // Any thread. The finish is reported once the file is complete.
    void stopRecording();
    bool isRecording() const;

private:
    struct Recording {
        QString path;
        std::weak_ptr<FileOutputRecordingDelegate> delegate;
        std::shared_ptr<MovieWriter> writer; // made at the first frame, which gives the size
        std::shared_ptr<MovieWriterInput> videoInput;
        std::shared_ptr<MovieWriterInput> audioInput;
    };

    void write(const SampleBuffer& sample);
    void startWriter(const SampleBuffer& firstFrame);
    void finish();

    std::shared_ptr<util::SerialQueue> m_queue;
    std::optional<Recording> m_recording; // the output's queue only
    std::atomic<bool> m_isRecording = false; // read from any thread, written on the queue
};

} // namespace tarnvik::platform
