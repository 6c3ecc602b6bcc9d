#pragma once

#include "Platform/FFmpeg/AssetWriterStatus.h"
#include "Platform/FFmpeg/AudioEncoder.h"
#include "Platform/FFmpeg/FragmentedMp4Writer.h"
#include "Platform/FFmpeg/MovieSettings.h"
#include "Platform/FFmpeg/VideoEncoder.h"
#include "Platform/FFmpeg/VideoFrameConverter.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/SampleBuffer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tarnvik::platform {

// The state and thread of a MovieWriter, shared with its inputs. The public functions may be called
// on any thread; encoding and writing happen on the writer's own thread only.
class MovieWriterCore : public std::enable_shared_from_this<MovieWriterCore> {
public:
    // What may wait for the encoders: the real-time inputs' slack, about a second of each. Pictures
    // wait converted (1.5 bytes a pixel): 96 MB hold a second of 1080p, a third of a second of 4K.
    static constexpr std::size_t videoQueueBytes = 96u << 20;
    static constexpr int minVideoQueuePictures = 2;
    static constexpr int maxVideoQueuePictures = 32;
    static constexpr int audioQueueCapacity = 200;

    explicit MovieWriterCore(QString path);
    ~MovieWriterCore();

    bool hasTrack(MediaType type) const;
    void addTrack(const VideoTrackSettings& settings);
    void addTrack(const AudioTrackSettings& settings);

    bool startWriting();
    void startSession(std::int64_t sourceTimeUs);
    bool isReady(MediaType type) const;
    bool append(const SampleBuffer& sample);
    void markFinished(MediaType type);
    void finish(std::function<void()> completion);
    void cancel();
    // Cancels a writer still writing and waits for its thread (at once when called on that thread).
    void shutDown();

    AssetWriterStatus status() const;
    std::optional<MediaError> error() const;
    std::optional<MediaError> rewriteError() const;

private:
    struct Item {
        MediaType type = MediaType::video;
        std::int64_t ptsUs = 0;
        std::int64_t durationUs = 0;
        ffmpeg::Frame picture; // video
        std::shared_ptr<const AudioBlock> sound; // audio
        std::function<void()> completion; // set on the finishing item only
    };

    bool isReadyLocked(MediaType type) const;
    // The writer's thread: makes the encoders and the file; throws MediaError.
    void open(const std::optional<VideoTrackSettings>& video, const std::optional<AudioTrackSettings>& audio);
    void run();
    // With m_mutex held, once writing has ended: drops the queued items, closes the file and, unlocked,
    // calls the completions of any finish among them.
    void endQueued(std::unique_lock<std::mutex>& lock);
    void encode(Item& item);
    void completeFinish(const std::function<void()>& completion);
    void fail(const MediaError& error);

    const QString m_path;
    mutable std::mutex m_mutex; // guards the members down to m_thread
    std::condition_variable m_itemQueued;
    std::optional<VideoTrackSettings> m_videoSettings;
    std::optional<AudioTrackSettings> m_audioSettings;
    AssetWriterStatus m_status = AssetWriterStatus::unknown;
    std::optional<MediaError> m_error;
    std::optional<MediaError> m_rewriteError;
    std::optional<std::int64_t> m_sessionStartUs;
    std::deque<Item> m_items;
    std::size_t m_queuedVideoBytes = 0;
    int m_queuedAudioCount = 0;
    bool m_videoFinished = false;
    bool m_audioFinished = false;
    bool m_finishQueued = false;
    bool m_cancelRequested = false;
    std::thread m_thread;
    std::shared_ptr<VideoFrameConverter>
        m_converter; // made by startWriting(); converts on the appending thread

    // The writer thread's own; made by open().
    std::unique_ptr<VideoEncoder> m_videoEncoder;
    std::unique_ptr<AudioEncoder> m_audioEncoder;
    std::unique_ptr<FragmentedMp4Writer> m_file;
};

} // namespace tarnvik::platform
