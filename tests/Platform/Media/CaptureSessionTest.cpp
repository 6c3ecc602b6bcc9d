/*
 * Tests CaptureSession driven by synthetic screen and audio sources. It covers the rules for which
 * inputs and outputs a session accepts, and the begin/commit/start order. It covers delivery
 * through VideoDataOutput and AudioDataOutput to a delegate on a serial queue, drops under a slow
 * delegate, and inputs that fail or cannot start. The queue calls RecordingDelegate while the test
 * thread reads it, so it stores every delivery under a mutex. Tests stop the session and then sync
 * the queue with an empty block, so every queued delivery has landed before anything is counted.
 */
#include "Platform/Media/CaptureSession.h"

#include "Platform/Media/DataOutput.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/SharedSerialQueue.h"
#include "tests/support/Media/SyntheticAudioSource.h"
#include "tests/support/Media/SyntheticScreenSource.h"
#include "tests/support/QtPrinters.h"

#include <QTest>
#include <QThread>

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace tarnvik;
using namespace tarnvik::platform;
using namespace std::chrono_literals;
using tarnvik::testing::SyntheticAudioSource;
using tarnvik::testing::SyntheticScreenSource;
using tarnvik::testing::SyntheticTimeline;

namespace {

// Keeps what a data output hands over, and where.
class RecordingDelegate final : public SampleBufferDelegate {
public:
    // One delivered sample. frameSize stays empty for audio, and threadName records which thread
    // the delegate ran on.
    struct Delivery {
        MediaType type;
        std::int64_t ptsUs;
        QSize frameSize;
        QString threadName;
    };

    // Zero by default. A test sets it to make the delegate slow.
    std::chrono::milliseconds workPerSample {0};

    // The sleep comes before the lock, so a slow delegate does not block the test thread's reads.
    void captureOutput(DataOutput&, const SampleBuffer& sample) override
    {
        std::this_thread::sleep_for(workPerSample);
        std::lock_guard lock(m_mutex);
        m_deliveries.push_back({sample.mediaType(), sample.ptsUs(),
            sample.pixelBuffer() ? sample.pixelBuffer()->size() : QSize(),
            QThread::currentThread()->objectName()});
    }

    void captureOutputDidDrop(DataOutput&, const SampleBuffer& sample) override
    {
        std::lock_guard lock(m_mutex);
        ++m_dropCount;
        // The comparison adds 1 only for a dropped video sample.
        m_videoDropCount += sample.mediaType() == MediaType::video;
    }

    // Returns a copy, so callers can iterate it without holding the lock.
    std::vector<Delivery> deliveries()
    {
        std::lock_guard lock(m_mutex);
        return m_deliveries;
    }

    int dropCount()
    {
        std::lock_guard lock(m_mutex);
        return m_dropCount;
    }

    int videoDropCount()
    {
        std::lock_guard lock(m_mutex);
        return m_videoDropCount;
    }

private:
    std::mutex m_mutex;
    std::vector<Delivery> m_deliveries;
    int m_dropCount = 0;
    int m_videoDropCount = 0;
};

class CaptureSessionTest : public ::testing::Test {
protected:
    // Each call makes its own timeline, so sources from separate calls are not paced together.
    std::shared_ptr<SyntheticScreenSource> screen(
        SyntheticTimeline::Pacing pacing = SyntheticTimeline::Pacing::realTime)
    {
        auto source = std::make_shared<SyntheticScreenSource>(QSize(64, 48),
            SyntheticScreenSource::Pattern::movingBars, std::make_shared<SyntheticTimeline>(pacing));
        source->setMinFrameDuration(10ms);
        return source;
    }

    // Every delegate in these tests runs on this queue, and deliveries are checked against its
    // label.
    std::shared_ptr<util::SerialQueue> m_queue =
        makeSharedSerialQueue(QStringLiteral("com.tarnvik.desktop.test-output"));
};

TEST_F(CaptureSessionTest, DeliversEachMediaTypeToItsOutputOnTheDelegatesQueue)
{
    auto timeline = std::make_shared<SyntheticTimeline>(SyntheticTimeline::Pacing::realTime);
    auto video = std::make_shared<SyntheticScreenSource>(
        QSize(64, 48), SyntheticScreenSource::Pattern::movingBars, timeline);
    video->setMinFrameDuration(10ms);
    // Width 33 and height 21 are each rounded down to even, giving the 32 × 20 frames expected
    // below.
    video->setCropRect(QRectF(8, 8, 33, 21)); // odd sizes are made even
    auto audio = std::make_shared<SyntheticAudioSource>(SyntheticAudioSource::Sound::sine, timeline);
    auto videoOutput = std::make_shared<VideoDataOutput>();
    // Keeps late frames, so the video count is not cut by discards.
    videoOutput->setAlwaysDiscardsLateVideoFrames(false);
    auto audioOutput = std::make_shared<AudioDataOutput>();
    auto delegate = std::make_shared<RecordingDelegate>();
    videoOutput->setSampleBufferDelegate(delegate, m_queue);
    audioOutput->setSampleBufferDelegate(delegate, m_queue);

    CaptureSession session;
    session.beginConfiguration();
    session.addInput(video);
    session.addInput(audio);
    session.addOutput(videoOutput);
    session.addOutput(audioOutput);
    session.commitConfiguration();
    session.startRunning();
    EXPECT_TRUE(session.isRunning());
    const auto countOf = [&](MediaType type) {
        const auto deliveries = delegate->deliveries();
        return std::count_if(deliveries.begin(), deliveries.end(),
            [type](const RecordingDelegate::Delivery& delivery) { return delivery.type == type; });
    };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return countOf(MediaType::video) > 5 && countOf(MediaType::audio) > 5; }));
    session.stopRunning();
    // An empty block run synchronously returns only after everything queued before it has run.
    m_queue->sync([] {});

    const auto deliveries = delegate->deliveries();
    int videoCount = 0;
    int audioCount = 0;
    // Video timestamps must rise strictly; starting from 0 also requires the first to be positive.
    std::int64_t lastVideoPts = 0;
    for (const auto& delivery : deliveries) {
        // The delegate runs on a thread named after the queue's label, never on the test thread.
        EXPECT_EQ(delivery.threadName, m_queue->label());
        if (delivery.type == MediaType::video) {
            ++videoCount;
            EXPECT_EQ(delivery.frameSize, QSize(32, 20));
            EXPECT_GT(delivery.ptsUs, lastVideoPts);
            lastVideoPts = delivery.ptsUs;
        } else {
            ++audioCount;
        }
    }
    EXPECT_GT(videoCount, 5);
    EXPECT_GT(audioCount, 5);
}

TEST_F(CaptureSessionTest, RefusesWhatItCannotTake)
{
    CaptureSession session;
    auto firstScreen = screen();
    session.addInput(firstScreen);
    // One video input per session: canAddInput refuses a second screen, and addInput throws on
    // one.
    EXPECT_FALSE(session.canAddInput(*screen())) << "a second video input";
    EXPECT_THROW(session.addInput(screen()), MediaError);
    // An audio input is still accepted next to the video input.
    EXPECT_TRUE(session.canAddInput(SyntheticAudioSource(SyntheticAudioSource::Sound::sine,
        std::make_shared<SyntheticTimeline>(SyntheticTimeline::Pacing::realTime))));

    CaptureSession other;
    // An input already held by one session is refused by another.
    EXPECT_FALSE(other.canAddInput(*firstScreen)) << "an input of another session";

    auto output = std::make_shared<VideoDataOutput>();
    session.addOutput(output);
    EXPECT_FALSE(session.canAddOutput(*output)) << "the same output twice";
    EXPECT_FALSE(session.canAddOutput(VideoDataOutput())) << "a second output of video";
    EXPECT_FALSE(other.canAddOutput(*output)) << "an output of another session";
    EXPECT_TRUE(session.canAddOutput(AudioDataOutput()));
    // A null output is refused by a throw.
    EXPECT_THROW(session.addOutput(nullptr), MediaError);
}

TEST_F(CaptureSessionTest, AnInputOrOutputIsFreeAgainOnceItsSessionIsGone)
{
    auto input = screen();
    auto output = std::make_shared<VideoDataOutput>();
    {
        CaptureSession session;
        session.addInput(input);
        session.addOutput(output);
    }
    // Destroying the first session released both, so a new one accepts them.
    CaptureSession next;
    EXPECT_TRUE(next.canAddInput(*input));
    EXPECT_TRUE(next.canAddOutput(*output));
}

TEST_F(CaptureSessionTest, StartsOnlyACommittedConfiguration)
{
    CaptureSession session;
    // Committing without a matching begin throws.
    EXPECT_THROW(session.commitConfiguration(), MediaError);
    session.beginConfiguration();
    session.addInput(screen());
    // Starting while a configuration is open throws and leaves the session stopped. Other tests
    // start without any begin/commit, so a session never put into configuration starts directly.
    EXPECT_THROW(session.startRunning(), MediaError);
    EXPECT_FALSE(session.isRunning());
    session.commitConfiguration();
    session.startRunning();
    EXPECT_TRUE(session.isRunning());
}

TEST_F(CaptureSessionTest, AnInputThatCannotStartStopsTheOthersAndTheSession)
{
    auto timeline = std::make_shared<SyntheticTimeline>(SyntheticTimeline::Pacing::realTime);
    auto audio = std::make_shared<SyntheticAudioSource>(SyntheticAudioSource::Sound::sine, timeline);
    auto video = screen();
    // This crop cannot be captured, so the screen fails to start; audio was added first and may
    // already be running.
    video->setCropRect(QRectF(500, 500, 100, 100)); // outside the 64 × 48 screen
    auto audioOutput = std::make_shared<AudioDataOutput>();
    auto delegate = std::make_shared<RecordingDelegate>();
    audioOutput->setSampleBufferDelegate(delegate, m_queue);

    CaptureSession session;
    session.addInput(audio);
    session.addInput(video);
    session.addOutput(audioOutput);
    EXPECT_THROW(session.startRunning(), MediaError);
    EXPECT_FALSE(session.isRunning());

    m_queue->sync([] {});
    const auto delivered = delegate->deliveries().size();
    // qWaitFor gives up after 100 ms, so false means no new delivery arrived in that window.
    EXPECT_FALSE(QTest::qWaitFor([&] { return delegate->deliveries().size() > delivered; }, 100))
        << "the audio input was stopped again";
}

TEST_F(CaptureSessionTest, NothingArrivesAfterTheSessionStopped)
{
    auto input = screen();
    auto output = std::make_shared<VideoDataOutput>();
    auto delegate = std::make_shared<RecordingDelegate>();
    output->setSampleBufferDelegate(delegate, m_queue);
    CaptureSession session;
    session.addInput(input);
    session.addOutput(output);
    session.startRunning();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delegate->deliveries().empty(); }));
    session.stopRunning();
    m_queue->sync([] {});
    const auto delivered = delegate->deliveries().size();

    // The count is taken after the queue sync, so any later delivery would have been made after
    // the stop.
    EXPECT_FALSE(QTest::qWaitFor([&] { return delegate->deliveries().size() > delivered; }, 100));
}

TEST_F(CaptureSessionTest, ASlowDelegateGetsDropsInsteadOfAGrowingQueue)
{
    struct Case {
        const char* name;
        bool discardsLateFrames;
    };
    // Both late-frame settings must keep the accounting exact.
    for (const Case& row : {Case {"discarding late frames", true}, Case {"keeping late frames", false}}) {
        SCOPED_TRACE(row.name);
        auto input = screen();
        auto output = std::make_shared<VideoDataOutput>();
        output->setAlwaysDiscardsLateVideoFrames(row.discardsLateFrames);
        auto delegate = std::make_shared<RecordingDelegate>();
        // At 40 ms a sample against frames every 10 ms, the delegate falls behind and drops must
        // occur.
        delegate->workPerSample = 40ms; // four frame periods
        output->setSampleBufferDelegate(delegate, m_queue);
        CaptureSession session;
        session.addInput(input);
        session.addOutput(output);
        session.startRunning();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return delegate->dropCount() > 0 && delegate->deliveries().size() >= 3; }));
        session.stopRunning();
        m_queue->sync([] {});

        // Everything captured was either delivered or reported dropped.
        EXPECT_EQ(int(delegate->deliveries().size()) + delegate->dropCount(),
            input->producedFrameCount() + input->droppedFrameCount());
    }
}

TEST_F(CaptureSessionTest, AcceleratedSourcesRunAheadOfTheClockInStep)
{
    auto timeline = std::make_shared<SyntheticTimeline>(SyntheticTimeline::Pacing::accelerated, 2, 20);
    auto video = std::make_shared<SyntheticScreenSource>(
        QSize(64, 48), SyntheticScreenSource::Pattern::flashEverySecond, timeline);
    auto audio =
        std::make_shared<SyntheticAudioSource>(SyntheticAudioSource::Sound::beepEverySecond, timeline);
    auto videoOutput = std::make_shared<VideoDataOutput>();
    videoOutput->setAlwaysDiscardsLateVideoFrames(false);
    auto audioOutput = std::make_shared<AudioDataOutput>();
    auto delegate = std::make_shared<RecordingDelegate>();
    videoOutput->setSampleBufferDelegate(delegate, m_queue);
    audioOutput->setSampleBufferDelegate(delegate, m_queue);
    CaptureSession session;
    session.addInput(video);
    session.addInput(audio);
    session.addOutput(videoOutput);
    session.addOutput(audioOutput);

    session.startRunning();
    // 300 frames at 33,333 µs each is ten seconds of capture; accelerated pacing should reach that
    // well inside the 60 s limit.
    const bool madeTenSeconds = QTest::qWaitFor([&] { return video->producedFrameCount() >= 300; }, 60'000);
    session.stopRunning();
    m_queue->sync([] {});

    const auto deliveries = delegate->deliveries();
    ASSERT_TRUE(madeTenSeconds) << video->producedFrameCount() << " frames, not ten seconds of them";
    // No sample arrives more than a frame and a block after a later one.
    std::int64_t latestPts = 0;
    for (const auto& delivery : deliveries) {
        // The slack is one 30 fps frame plus a 10 ms block. If the latest pts so far is 1,000,000,
        // the next must exceed 956,667.
        EXPECT_GT(delivery.ptsUs, latestPts - 33'333 - 10'000);
        latestPts = std::max(latestPts, delivery.ptsUs);
    }
    // Captures never wait for the pipeline, so a machine busy elsewhere may drop frames; each one made
    // still arrives, as a sample or as a drop.
    const auto videoDeliveries = std::count_if(deliveries.begin(), deliveries.end(),
        [](const RecordingDelegate::Delivery& delivery) { return delivery.type == MediaType::video; });
    // Video samples delivered plus video drops must equal every frame the source made or dropped.
    EXPECT_EQ(int(videoDeliveries) + delegate->videoDropCount(),
        video->producedFrameCount() + video->droppedFrameCount());
}

TEST_F(CaptureSessionTest, AnInputThatFailsIsToldToTheHandlerOnceWhileTheOthersRunOn)
{
    auto timeline = std::make_shared<SyntheticTimeline>(SyntheticTimeline::Pacing::realTime);
    auto video = screen();
    auto audio = std::make_shared<SyntheticAudioSource>(SyntheticAudioSource::Sound::sine, timeline);
    auto audioOutput = std::make_shared<AudioDataOutput>();
    auto delegate = std::make_shared<RecordingDelegate>();
    audioOutput->setSampleBufferDelegate(delegate, m_queue);
    std::mutex mutex;
    QStringList failures;
    // Thread ids let the test check that the handler is not called on the test thread.
    std::vector<std::thread::id> failureThreads;
    CaptureSession session;
    session.addInput(video);
    session.addInput(audio);
    session.addOutput(audioOutput);
    session.setRuntimeErrorHandler([&](const MediaError& error) {
        std::lock_guard lock(mutex);
        // The handler runs on the input's thread; every failure it sees must be of kind
        // captureFailed.
        EXPECT_EQ(error.kind(), MediaErrorKind::captureFailed);
        failures.append(error.message());
        failureThreads.push_back(std::this_thread::get_id());
    });
    session.startRunning();
    // Waits for three frames so the screen is really capturing before it is made to fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->producedFrameCount() > 2; }));

    video->fail(QStringLiteral("the display went away"));

    ASSERT_TRUE(QTest::qWaitFor([&] {
        std::lock_guard lock(mutex);
        return !failures.isEmpty();
    }));
    const std::size_t heard = delegate->deliveries().size();
    // More than three new audio deliveries after the failure show the microphone was not stopped
    // with the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->deliveries().size() > heard + 3; }))
        << "the microphone goes on";
    EXPECT_TRUE(session.isRunning());
    session.stopRunning();
    // The handler writes these lists under the same mutex, so they are read under it too.
    std::lock_guard lock(mutex);
    EXPECT_EQ(
        failures, QStringList({"<SyntheticScreenSource 64x48> stopped capturing: the display went away"}));
    EXPECT_NE(failureThreads.front(), std::this_thread::get_id()) << "told on the input's thread";
}

} // namespace
