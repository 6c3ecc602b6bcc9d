#include "Platform/FFmpeg/MovieWriterCore.h"

#include "Platform/FFmpeg/FastStartRewriter.h"
#include "Platform/Media/NewFile.h"

#include <algorithm>
#include <future>
#include <pthread.h>

namespace tarnvik::platform {

MovieWriterCore::MovieWriterCore(QString path) : m_path(std::move(path))
{
}

MovieWriterCore::~MovieWriterCore()
{
    if (m_thread.joinable()) {
        // Only the thread itself can hold the last reference while it runs (see startWriting()).
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

bool MovieWriterCore::hasTrack(MediaType type) const
{
    std::lock_guard lock(m_mutex);
    return type == MediaType::video ? m_videoSettings.has_value() : m_audioSettings.has_value();
}

void MovieWriterCore::addTrack(const VideoTrackSettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_videoSettings = settings;
}

void MovieWriterCore::addTrack(const AudioTrackSettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_audioSettings = settings;
}

bool MovieWriterCore::startWriting()
{
    std::unique_lock lock(m_mutex);
    if (m_status != AssetWriterStatus::unknown)
        return false;
    const std::optional<VideoTrackSettings> video = m_videoSettings;
    const std::optional<AudioTrackSettings> audio = m_audioSettings;
    // The encoders are made on the writer's own thread, where everything else of theirs happens.
    std::promise<std::optional<MediaError>> opened;
    std::future<std::optional<MediaError>> result = opened.get_future();
    // The thread holds the core while it runs, so the writer may go away during a finish.
    m_thread = std::thread([self = shared_from_this(), video, audio, &opened] {
        pthread_setname_np(pthread_self(), "movie-writer");
        std::optional<MediaError> error;
        try {
            self->open(video, audio);
        } catch (const MediaError& caught) {
            error = caught;
        }
        const bool isOpen = !error;
        opened.set_value(std::move(error));
        if (isOpen)
            self->run();
    });
    if (std::optional<MediaError> error = result.get()) {
        m_thread.join();
        m_status = AssetWriterStatus::failed;
        m_error = std::move(error);
        return false;
    }
    m_converter = std::make_shared<VideoFrameConverter>(QSize(video->width, video->height));
    m_status = AssetWriterStatus::writing;
    return true;
}

void MovieWriterCore::open(
    const std::optional<VideoTrackSettings>& video, const std::optional<AudioTrackSettings>& audio)
{
    try {
        if (!video)
            throw MediaError(MediaErrorKind::invalidState, QStringLiteral("a movie needs a video track"));
        m_videoEncoder = std::make_unique<VideoEncoder>(*video);
        if (audio)
            m_audioEncoder = std::make_unique<AudioEncoder>(*audio);
        m_file = std::make_unique<FragmentedMp4Writer>(NewFile::create(m_path),
            *m_videoEncoder->codecContext(), m_audioEncoder ? m_audioEncoder->codecContext() : nullptr);
    } catch (...) {
        m_file.reset();
        m_audioEncoder.reset();
        m_videoEncoder.reset();
        throw;
    }
}

void MovieWriterCore::startSession(std::int64_t sourceTimeUs)
{
    std::lock_guard lock(m_mutex);
    if (!m_sessionStartUs)
        m_sessionStartUs = sourceTimeUs;
}

bool MovieWriterCore::isReady(MediaType type) const
{
    std::lock_guard lock(m_mutex);
    return isReadyLocked(type);
}

bool MovieWriterCore::isReadyLocked(MediaType type) const
{
    if (m_status != AssetWriterStatus::writing || m_finishQueued)
        return false;
    if (type == MediaType::video) {
        const std::size_t pictureBytes = m_converter->pictureBytes();
        const std::size_t maxBytes = std::clamp(
            videoQueueBytes, minVideoQueuePictures * pictureBytes, maxVideoQueuePictures * pictureBytes);
        const bool hasRoom = m_queuedVideoBytes + pictureBytes <= maxBytes;
        return m_videoSettings && !m_videoFinished && hasRoom;
    }
    return m_audioSettings && !m_audioFinished && m_queuedAudioCount < audioQueueCapacity;
}

bool MovieWriterCore::append(const SampleBuffer& sample)
{
    if (!sample.isValid() || !sample.isDataReady() || !sample.isPresentationTimeValid())
        return false;
    Item item;
    item.type = sample.mediaType();
    item.ptsUs = sample.ptsUs();
    item.durationUs = sample.durationUs();
    std::shared_ptr<VideoFrameConverter> converter;
    {
        std::lock_guard lock(m_mutex);
        if (!m_sessionStartUs || !isReadyLocked(item.type))
            return false;
        converter = m_converter;
    }
    if (item.type == MediaType::video) {
        // Converted here, off the writer's thread and before waiting: the capture's frame is free at once.
        try {
            item.picture = converter->convert(*sample.pixelBuffer());
        } catch (const MediaError&) {
            return false;
        }
    } else {
        item.sound = sample.audioBlock();
    }
    {
        std::lock_guard lock(m_mutex);
        // The input may have finished meanwhile; nothing is taken after that.
        if (!isReadyLocked(item.type)) {
            converter->recycle(std::move(item.picture));
            return false;
        }
        if (item.type == MediaType::video)
            m_queuedVideoBytes += converter->pictureBytes();
        else
            ++m_queuedAudioCount;
        m_items.push_back(std::move(item));
    }
    m_itemQueued.notify_one();
    return true;
}

void MovieWriterCore::markFinished(MediaType type)
{
    std::lock_guard lock(m_mutex);
    (type == MediaType::video ? m_videoFinished : m_audioFinished) = true;
}

void MovieWriterCore::finish(std::function<void()> completion)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_status == AssetWriterStatus::writing && !m_finishQueued) {
            m_finishQueued = true;
            Item finishing;
            finishing.completion = std::move(completion);
            m_items.push_back(std::move(finishing));
            completion = nullptr;
        }
    }
    m_itemQueued.notify_one();
    if (completion)
        completion();
}

void MovieWriterCore::cancel()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_status != AssetWriterStatus::writing)
            return;
        m_cancelRequested = true;
    }
    m_itemQueued.notify_one();
}

void MovieWriterCore::shutDown()
{
    cancel();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

AssetWriterStatus MovieWriterCore::status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

std::optional<MediaError> MovieWriterCore::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

std::optional<MediaError> MovieWriterCore::rewriteError() const
{
    std::lock_guard lock(m_mutex);
    return m_rewriteError;
}

void MovieWriterCore::run()
{
    while (true) {
        Item item;
        {
            std::unique_lock lock(m_mutex);
            m_itemQueued.wait(lock, [this] { return m_cancelRequested || !m_items.empty(); });
            if (m_cancelRequested) {
                m_status = AssetWriterStatus::cancelled;
                endQueued(lock);
                return;
            }
            item = std::move(m_items.front());
            m_items.pop_front();
            if (!item.completion) {
                if (item.type == MediaType::video)
                    m_queuedVideoBytes -= m_converter->pictureBytes();
                else
                    --m_queuedAudioCount;
            }
        }
        if (item.completion) {
            completeFinish(item.completion);
            return;
        }
        encode(item);
        // A writer that failed takes nothing more, and its thread ends: what waits is dropped.
        std::unique_lock lock(m_mutex);
        if (m_status == AssetWriterStatus::failed) {
            endQueued(lock);
            return;
        }
    }
}

void MovieWriterCore::endQueued(std::unique_lock<std::mutex>& lock)
{
    std::vector<std::function<void()>> completions;
    for (Item& queued : m_items)
        if (queued.completion)
            completions.push_back(std::move(queued.completion));
    m_items.clear();
    lock.unlock();
    m_file.reset();
    for (const auto& completion : completions)
        completion();
}

void MovieWriterCore::encode(Item& item)
{
    std::int64_t sessionStartUs = 0;
    {
        std::lock_guard lock(m_mutex);
        sessionStartUs = *m_sessionStartUs;
    }
    const std::int64_t ptsUs = item.ptsUs - sessionStartUs;
    const MediaType type = item.type;
    const auto write = [this, type](AVPacket* packet) { m_file->write(type, packet); };
    try {
        if (type == MediaType::video) {
            if (ptsUs >= 0)
                m_videoEncoder->encode(*item.picture, ptsUs, item.durationUs, write);
            m_converter->recycle(std::move(item.picture));
        } else {
            m_audioEncoder->encode(*item.sound, ptsUs, write);
        }
    } catch (const MediaError& error) {
        fail(error);
    }
}

void MovieWriterCore::completeFinish(const std::function<void()>& completion)
{
    if (status() == AssetWriterStatus::writing) {
        try {
            m_videoEncoder->flush([this](AVPacket* packet) { m_file->write(MediaType::video, packet); });
            if (m_audioEncoder)
                m_audioEncoder->flush([this](AVPacket* packet) { m_file->write(MediaType::audio, packet); });
            m_file->finish();
            m_file.reset();
            std::optional<MediaError> rewriteError;
            try {
                FastStartRewriter::rewrite(m_path);
            } catch (const MediaError& error) {
                rewriteError = error;
            }
            std::lock_guard lock(m_mutex);
            m_rewriteError = rewriteError;
            m_status = AssetWriterStatus::completed;
        } catch (const MediaError& error) {
            fail(error);
        }
    }
    m_videoEncoder.reset();
    m_audioEncoder.reset();
    completion();
}

void MovieWriterCore::fail(const MediaError& error)
{
    // What was written stays: the fragments before the failure still play.
    m_file.reset();
    std::lock_guard lock(m_mutex);
    m_status = AssetWriterStatus::failed;
    m_error = error;
}

} // namespace tarnvik::platform
