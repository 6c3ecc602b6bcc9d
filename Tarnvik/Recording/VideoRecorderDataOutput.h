#pragma once

#include "Platform/FFmpeg/MovieWriter.h"
#include "Platform/Media/DataOutput.h"
#include "Tarnvik/Recording/CaptureDevices.h"
#include "Tarnvik/Recording/RecorderEngineOutput.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Util/Guarded.h"

#include <QSize>

#include <memory>
#include <optional>

namespace tarnvik::util {
class SerialQueue;
}

namespace tarnvik::app {

class AudioEngine;

// The output of movie recordings (canvas and screen): adds the sound input (the microphone, or the
// audio engine's mix of microphone and system sound) and two data outputs to the session, takes every
// sample on one serial queue and writes them with a MovieWriter into an MP4 with one H.264 and one AAC
// track. The movie starts with its first frame; sound from before it is cut. When stopped it releases
// the audio engine (the session has stopped, so the machine's sound is set back at once), finishes the
// file and tells its delegate the file's URL, or that no file came of the recording.
//
// A writer that cannot be made (its folder missing or read-only, the disk nearly full) fails the
// recording in configure(). One that fails while recording (the disk filled, the file grew too large)
// is logged once and reported at once as writeFailed, with the file as far as it was written (none
// when not one picture of it was written whole); the output takes no more samples, and its stop is quiet.
//
// The movie's frame is the captured area in device pixels: the configuration's size in points times
// the display's pixel ratio, made even.
//
// Threads: configure() and stopRecording() run on the engine's session queue, startRecording() on the
// main thread, the samples and the finish on the output's own queue. The recording flag and the
// writer's inputs are shared under m_state; the writer itself is any-thread. The audio engine belongs
// to the session queue: made in configure(), released in stopRecording() (or with the output, which
// the engine releases there too).
class VideoRecorderDataOutput final : public RecorderEngineOutput,
                                      public platform::SampleBufferDelegate,
                                      public std::enable_shared_from_this<VideoRecorderDataOutput> {
public:
    // Prepares the writer; a failure is kept for configure(), which throws it.
    VideoRecorderDataOutput(
        ScreenRecorderConfiguration configuration, std::shared_ptr<CaptureDevices> devices);
    ~VideoRecorderDataOutput() override;

    // Session queue; throws.
    void configure(platform::CaptureSession& session) override;
    // Main thread.
    void startRecording() override;
    // Session queue.
    void stopRecording() override;

    // The data outputs' samples, on the output queue.
    void captureOutput(platform::DataOutput& output, const platform::SampleBuffer& sample) override;
    void captureOutputDidDrop(platform::DataOutput& output, const platform::SampleBuffer& sample) override;

    // An even pixel size for a size in points on a display with this pixel ratio (at least 2 × 2).
    static QSize movieFrameSize(const QSizeF& points, double devicePixelRatio);

private:
    // What the session queue (stop) and the output queue (samples) share: a sample is appended only
    // while recording, under this guard, so that none follows the inputs' finish.
    struct RecordingState {
        bool isRecording = false;
        bool hasFailed = false; // the writer's failure was logged and reported
    };

    void configureAssetWriter(); // throws
    void configureAudio(platform::CaptureSession& session); // throws
    // With m_state held; a failure of the writer, for the delegate.
    std::optional<ScreenRecorderEngineError> write(
        const platform::SampleBuffer& sample, platform::MediaType type, RecordingState& state);
    // With m_state held: marks the failure of the writer, logs it and makes its report.
    ScreenRecorderEngineError writerDidFail(RecordingState& state);
    void finish(); // the output queue, once the writer is done
    double devicePixelRatio() const;

    std::shared_ptr<platform::AudioDataOutput> m_audioOutput;
    std::shared_ptr<platform::VideoDataOutput> m_videoOutput;
    std::shared_ptr<platform::MovieWriter> m_assetWriter;
    std::shared_ptr<platform::MovieWriterInput> m_audioInput;
    std::shared_ptr<platform::MovieWriterInput> m_videoInput;
    std::optional<QString> m_writerFailure; // why the writer could not be set up, if it could not
    util::Guarded<RecordingState> m_state;
    const ScreenRecorderConfiguration m_configuration;
    const std::shared_ptr<CaptureDevices> m_devices;
    std::unique_ptr<AudioEngine> m_audioEngine; // session queue; while a recording with system audio runs
    std::shared_ptr<util::SerialQueue> m_audioVideoQueue;
};

} // namespace tarnvik::app
