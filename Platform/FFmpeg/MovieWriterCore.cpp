/*
 * The engine behind MovieWriter. State shared by appending threads and the writer's thread sits in
 * a locked Shared block: the settings, status, errors, item queue and the budgets on it.
 * startWriting starts a named thread that opens the encoders and the fragmented MP4 file, hands
 * any failure back through a promise, and then loops in run(), taking one item at a time and
 * encoding it into the file. append converts frames on the caller's thread and queues them. finish
 * queues a marker item; when the loop reaches it, the encoders are flushed, the file is closed and
 * rewritten, and the loop ends. A cancel request or a failure also ends the loop, and any queued
 * completions are still called.
 */
#include "Platform/FFmpeg/MovieWriterCore.h"

#include "Platform/FFmpeg/FastStartRewriter.h"
#include "Platform/Media/NewFile.h"

#include <algorithm>
#include <future>

namespace tarnvik::platform {

MovieWriterCore::MovieWriterCore(QString path) : m_path(std::move(path))
{
}

MovieWriterCore::~MovieWriterCore()
{
    // Only the thread itself can hold the last reference while it runs (see startWriting()).
    m_thread.waitForEnd();
}

bool MovieWriterCore::hasTrack(MediaType type) const
{
    auto shared = m_shared.lock();
    return type == MediaType::video ? shared->videoSettings.has_value() : shared->audioSettings.has_value();
}

void MovieWriterCore::addTrack(const VideoTrackSettings& settings)
{
    m_shared.lock()->videoSettings = settings;
}

void MovieWriterCore::addTrack(const AudioTrackSettings& settings)
{
    m_shared.lock()->audioSettings = settings;
}

bool MovieWriterCore::startWriting()
{
    auto shared = m_shared.lock();
    if (shared->status != AssetWriterStatus::unknown)
        return false;
    // Settings are copied out, so the thread reads them without the lock.
    const std::optional<VideoTrackSettings> video = shared->videoSettings;
    const std::optional<AudioTrackSettings> audio = shared->audioSettings;
    // The encoders are made on the writer's own thread, where everything else of theirs happens.
    std::promise<std::optional<MediaError>> opened;
    std::future<std::optional<MediaError>> result = opened.get_future();
    // The thread holds the core while it runs, so the writer may go away during a finish.
    m_thread = util::NamedThread("movie-writer", [self = shared_from_this(), video, audio, &opened] {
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
    // On failure the thread has returned right after set_value, so the join does not wait on
    // encoding. The status becomes failed, and a second call stops at the unknown check above.
    if (std::optional<MediaError> error = result.get()) {
        m_thread.waitForEnd();
        shared->status = AssetWriterStatus::failed;
        shared->error = std::move(error);
        return false;
    }
    // The converter is set before the status becomes writing, under the same lock. isReady() and
    // append() only go on in writing status, so they always find a converter.
    shared->converter = std::make_shared<VideoFrameConverter>(QSize(video->width, video->height));
    shared->status = AssetWriterStatus::writing;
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
        // What was opened before the failure is released on the thread that made it, before the
        // error travels back through the promise.
        m_file.reset();
        m_audioEncoder.reset();
        m_videoEncoder.reset();
        throw;
    }
}

void MovieWriterCore::startSession(std::int64_t sourceTimeUs)
{
    auto shared = m_shared.lock();
    // Only the first session start counts; later calls leave time 0 where it is.
    if (!shared->sessionStartUs)
        shared->sessionStartUs = sourceTimeUs;
}

bool MovieWriterCore::isReady(MediaType type) const
{
    return isReady(*m_shared.lock(), type);
}

bool MovieWriterCore::isReady(const Shared& shared, MediaType type)
{
    if (shared.status != AssetWriterStatus::writing || shared.finishQueued)
        return false;
    if (type == MediaType::video) {
        const std::size_t pictureBytes = shared.converter->pictureBytes();
        // The video budget is videoQueueBytes, but never less than minVideoQueuePictures and never
        // more than maxVideoQueuePictures pictures' worth.
        const std::size_t maxBytes = std::clamp(
            videoQueueBytes, minVideoQueuePictures * pictureBytes, maxVideoQueuePictures * pictureBytes);
        // A frame that would push the queued pictures past the budget is refused, not waited for.
        const bool hasRoom = shared.queuedVideoBytes + pictureBytes <= maxBytes;
        return shared.videoSettings && !shared.videoFinished && hasRoom;
    }
    // Audio is bounded by a count of blocks rather than by bytes.
    return shared.audioSettings && !shared.audioFinished && shared.queuedAudioCount < audioQueueCapacity;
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
        auto shared = m_shared.lock();
        // Before startSession() there is no time 0, so every sample is refused.
        if (!shared->sessionStartUs || !isReady(*shared, item.type))
            return false;
        converter = shared->converter;
    }
    if (item.type == MediaType::video) {
        // Converted here, off the writer's thread and before waiting: the capture's frame is free at once.
        try {
            // Conversion happens outside the lock, so other appends and the writer's thread are
            // not held up by it.
            item.picture = converter->convert(*sample.pixelBuffer());
        } catch (const MediaError&) {
            return false;
        }
    } else {
        item.sound = sample.audioBlock();
    }
    {
        auto shared = m_shared.lock();
        // The input may have finished meanwhile; nothing is taken after that.
        if (!isReady(*shared, item.type)) {
            // The converted picture is handed back to the converter instead of being queued.
            converter->recycle(std::move(item.picture));
            return false;
        }
        // The budget is charged here and released in run() when the item is taken, with the same
        // pictureBytes().
        if (item.type == MediaType::video)
            shared->queuedVideoBytes += converter->pictureBytes();
        else
            ++shared->queuedAudioCount;
        shared->items.push_back(std::move(item));
    }
    m_itemQueued.notify_one();
    return true;
}

void MovieWriterCore::markFinished(MediaType type)
{
    auto shared = m_shared.lock();
    (type == MediaType::video ? shared->videoFinished : shared->audioFinished) = true;
}

void MovieWriterCore::finish(std::function<void()> completion)
{
    {
        auto shared = m_shared.lock();
        // Only the first finish while writing queues a marker. Any other call runs its completion
        // at once, on the calling thread.
        if (shared->status == AssetWriterStatus::writing && !shared->finishQueued) {
            shared->finishQueued = true;
            Item finishing;
            finishing.completion = std::move(completion);
            shared->items.push_back(std::move(finishing));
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
        auto shared = m_shared.lock();
        if (shared->status != AssetWriterStatus::writing)
            return;
        // run() checks this flag before taking each item, so queued samples and a queued finish
        // are dropped.
        shared->cancelRequested = true;
    }
    m_itemQueued.notify_one();
}

void MovieWriterCore::shutDown()
{
    cancel();
    m_thread.waitForEnd();
}

AssetWriterStatus MovieWriterCore::status() const
{
    return m_shared.lock()->status;
}

std::optional<MediaError> MovieWriterCore::error() const
{
    return m_shared.lock()->error;
}

std::optional<MediaError> MovieWriterCore::rewriteError() const
{
    return m_shared.lock()->rewriteError;
}

void MovieWriterCore::run()
{
    while (true) {
        Item item;
        {
            auto shared = m_shared.lock();
            // The wait releases the lock while idle and checks the predicate again after each
            // notify.
            shared.wait(
                m_itemQueued, [](const Shared& now) { return now.cancelRequested || !now.items.empty(); });
            if (shared->cancelRequested) {
                shared->status = AssetWriterStatus::cancelled;
                endQueued(std::move(shared));
                return;
            }
            item = std::move(shared->items.front());
            shared->items.pop_front();
            // The finish marker carries no sample, so nothing is released from the budgets for it.
            if (!item.completion) {
                if (item.type == MediaType::video)
                    shared->queuedVideoBytes -= shared->converter->pictureBytes();
                else
                    --shared->queuedAudioCount;
            }
        }
        if (item.completion) {
            completeFinish(item.completion);
            return;
        }
        // Encoding runs without the lock, so appends go on while the encoder works.
        encode(item);
        // A writer that failed takes nothing more, and its thread ends: what waits is dropped.
        auto shared = m_shared.lock();
        // fail() is only called on this thread, so checking after each item catches every failure
        // before the next item is taken.
        if (shared->status == AssetWriterStatus::failed) {
            endQueued(std::move(shared));
            return;
        }
    }
}

void MovieWriterCore::endQueued(Locked shared)
{
    std::vector<std::function<void()>> completions;
    {
        // The lock is given up before the file closes and completions run, so a completion can
        // call error() or status(), which lock again.
        Locked held = std::move(shared); // given up at the end of this block
        for (Item& queued : held->items)
            if (queued.completion)
                completions.push_back(std::move(queued.completion));
        held->items.clear();
    }
    // The FragmentedMp4Writer is destroyed without its finish, so its destructor writes the file's
    // end or cuts a partial fragment, and removes a file with no picture.
    m_file.reset();
    for (const auto& completion : completions)
        completion();
}

void MovieWriterCore::encode(Item& item)
{
    std::int64_t sessionStartUs = 0;
    std::shared_ptr<VideoFrameConverter> converter;
    {
        auto shared = m_shared.lock();
        sessionStartUs = *shared->sessionStartUs;
        converter = shared->converter;
    }
    // Times are made relative to the session start: a frame at 5,000,000 µs, with the session
    // started at 4,960,000 µs, gets 40,000 µs.
    const std::int64_t ptsUs = item.ptsUs - sessionStartUs;
    const MediaType type = item.type;
    const auto write = [this, type](AVPacket* packet) { m_file->write(type, packet); };
    try {
        if (type == MediaType::video) {
            // Frames before time 0 are skipped but still handed back to the converter.
            if (ptsUs >= 0)
                m_videoEncoder->encode(*item.picture, ptsUs, item.durationUs, write);
            converter->recycle(std::move(item.picture));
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
            // The encoders are drained before the file's end is written, so the packets they held
            // back reach the movie.
            m_videoEncoder->flush([this](AVPacket* packet) { m_file->write(MediaType::video, packet); });
            if (m_audioEncoder)
                m_audioEncoder->flush([this](AVPacket* packet) { m_file->write(MediaType::audio, packet); });
            m_file->finish();
            // finish() has synced and closed the file. Dropping the writer now lets the rewriter
            // open the path, and the writer's destructor returns at once because it is finished.
            m_file.reset();
            std::optional<MediaError> rewriteError;
            try {
                // A failed rewrite does not fail the movie: the status is still completed, the
                // fragmented file stays, and the reason goes into rewriteError.
                FastStartRewriter::rewrite(m_path);
            } catch (const MediaError& error) {
                rewriteError = error;
            }
            auto shared = m_shared.lock();
            shared->rewriteError = rewriteError;
            shared->status = AssetWriterStatus::completed;
        } catch (const MediaError& error) {
            fail(error);
        }
    }
    // The encoders are released on this thread before the completion runs, whatever the outcome.
    m_videoEncoder.reset();
    m_audioEncoder.reset();
    completion();
}

void MovieWriterCore::fail(const MediaError& error)
{
    // What was written stays: the fragments before the failure still play.
    m_file.reset();
    auto shared = m_shared.lock();
    // run() checks this status after each item and ends the loop, dropping whatever waits.
    shared->status = AssetWriterStatus::failed;
    shared->error = error;
}

} // namespace tarnvik::platform
