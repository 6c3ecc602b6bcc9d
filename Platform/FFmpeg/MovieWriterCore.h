#pragma once

#include "Platform/FFmpeg/AssetWriterStatus.h"
#include "Platform/FFmpeg/AudioEncoder.h"
#include "Platform/FFmpeg/FragmentedMp4Writer.h"
#include "Platform/FFmpeg/MovieSettings.h"
#include "Platform/FFmpeg/VideoEncoder.h"
#include "Platform/FFmpeg/VideoFrameConverter.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/SampleBuffer.h"
#include "Util/Guarded.h"
#include "Util/NamedThread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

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

    // What the appending threads and the writer's thread share.
    struct Shared {
        std::optional<VideoTrackSettings> videoSettings;
        std::optional<AudioTrackSettings> audioSettings;
        AssetWriterStatus status = AssetWriterStatus::unknown;
        std::optional<MediaError> error;
        std::optional<MediaError> rewriteError;
        std::optional<std::int64_t> sessionStartUs;
        std::deque<Item> items;
        std::size_t queuedVideoBytes = 0;
        int queuedAudioCount = 0;
        bool videoFinished = false;
        bool audioFinished = false;
        bool finishQueued = false;
        bool cancelRequested = false;
        // Made by startWriting(); converts on the appending thread.
        std::shared_ptr<VideoFrameConverter> converter;
    };
    using Locked = util::Guarded<Shared>::Locked;

    static bool isReady(const Shared& shared, MediaType type);
    // The writer's thread: makes the encoders and the file; throws MediaError.
    void open(const std::optional<VideoTrackSettings>& video, const std::optional<AudioTrackSettings>& audio);
    void run();
    // Once writing has ended: drops the queued items, gives the lock up, closes the file and calls the
    // completions of any finish among them.
    void endQueued(Locked shared);
    void encode(Item& item);
    void completeFinish(const std::function<void()>& completion);
    void fail(const MediaError& error);

    const QString m_path;
    mutable util::Guarded<Shared> m_shared;
    std::condition_variable m_itemQueued; // an item was queued, or a cancel asked for
    // Started once, by the startWriting() that takes the status from unknown (it holds the lock
    // throughout); joined by shutDown(), which only the owner's end calls, or by the destructor.
    util::NamedThread m_thread;

    // The writer thread's own; made by open().
    std::unique_ptr<VideoEncoder> m_videoEncoder;
    std::unique_ptr<AudioEncoder> m_audioEncoder;
    std::unique_ptr<FragmentedMp4Writer> m_file;
};

} // namespace tarnvik::platform
