#pragma once

#include "Platform/FFmpeg/MovieSettings.h"
#include "Platform/Media/SampleBuffer.h"

#include <memory>
#include <variant>

namespace tarnvik::platform {

class MovieWriterCore;

// One track of a MovieWriter: where its samples are appended. Inputs take media in real time: when the
// encoder is behind, the input is not ready and append() refuses, rather than making the capture wait.
// Appending a frame converts it (about a quarter of a millisecond at 1080p) on the calling thread.
// Any thread may call any function; one thread appends.
class MovieWriterInput {
public:
    static std::shared_ptr<MovieWriterInput> video(const VideoTrackSettings& settings);
    static std::shared_ptr<MovieWriterInput> audio(const AudioTrackSettings& settings);

    MediaType mediaType() const;
    const std::variant<VideoTrackSettings, AudioTrackSettings>& settings() const { return m_settings; }

    // The writer is writing, this input is not finished and the encoder has room for one more sample.
    bool isReadyForMoreMediaData() const;
    // Queues the sample for encoding. False (with nothing queued) when the writer is not writing, the
    // session has not started, the input is finished or full, or the sample is not of its type.
    bool append(const SampleBuffer& sample);
    // No sample is taken after this; those already taken are written.
    void markAsFinished();

private:
    friend class MovieWriter;
    explicit MovieWriterInput(std::variant<VideoTrackSettings, AudioTrackSettings> settings);

    std::variant<VideoTrackSettings, AudioTrackSettings> m_settings;
    std::weak_ptr<MovieWriterCore> m_core; // set when added to a writer
};

} // namespace tarnvik::platform
