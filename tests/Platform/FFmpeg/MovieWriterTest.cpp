/*
 * Drives MovieWriter end to end. A fixture makes solid frames from a pixel-buffer pool and 440 Hz
 * sound blocks, feeds them in time order, and waits for finishWriting's callback; MovieProbe reads
 * the results back. Calls follow one order throughout: construct on a path, add inputs,
 * startWriting, startSession at an origin time, append samples timed from that origin, mark inputs
 * finished, then finish. The tests cover the finished layout, sound trimming and gaps, scaling,
 * refusing taken paths and bad disks, misuse, and what stays on disk after cancelling or when the
 * file cannot grow.
 */
#include "Platform/FFmpeg/MovieWriter.h"

#include "Platform/FFmpeg/FastStartRewriter.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/PixelBufferPool.h"
#include "tests/Platform/FFmpeg/WriterInputReady.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>
#include <future>
#include <gtest/gtest.h>
#include <iostream>
#include <numbers>
#include <thread>

using namespace tarnvik;
using namespace tarnvik::platform;
using namespace std::chrono_literals;
using tarnvik::testing::becomesReady;
using tarnvik::testing::colorDistance;
using tarnvik::testing::meanColor;
using tarnvik::testing::MovieProbe;
using tarnvik::testing::SmallDisk;

namespace {

// Matches the rate the tests expect the audio track to report.
constexpr int sampleRate = 48000;

// A sine of amplitude 0.5 at 440 Hz; its RMS is 0.5 / √2 ≈ 0.354.
double sine(double seconds)
{
    return 0.5 * std::sin(2 * std::numbers::pi * 440 * seconds);
}

// Root mean square over [begin, end). An empty range divides by 1, giving 0 rather than NaN.
double rms(const std::vector<float>& samples, std::size_t begin, std::size_t end)
{
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(std::max<std::size_t>(1, end - begin)));
}

class MovieWriterTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("movie.mp4")) const { return m_folder.filePath(name); }

    std::shared_ptr<PixelBuffer> frame(QSize size, QColor color)
    {
        // A new pool of 8 buffers replaces the old one whenever the requested size changes.
        if (!m_pool || m_pool->size() != size)
            m_pool = PixelBufferPool::create(size, 8);
        auto buffer = m_pool->tryAcquire();
        // Packs the colour as 0x00RRGGBB in one 32-bit word. For example, (220, 40, 40) gives
        // 0x00DC2828.
        const std::uint32_t pixel = std::uint32_t(color.blue()) | std::uint32_t(color.green()) << 8
            | std::uint32_t(color.red()) << 16;
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(buffer->row(y));
            std::fill(row, row + size.width(), pixel);
        }
        return buffer;
    }

    // 440 Hz from `firstSample` on (counted from the movie's time 0), or silence.
    static SampleBuffer soundBlock(
        std::int64_t originUs, std::int64_t firstSample, int frameCount, bool silent = false)
    {
        auto block = std::make_shared<AudioBlock>();
        block->sampleRate = sampleRate;
        block->channelCount = 1;
        for (int i = 0; i < frameCount; ++i)
            block->samples.push_back(silent ? 0.0f : float(sine(double(firstSample + i) / sampleRate)));
        // The time is the origin plus the first sample's offset, in whole microseconds. Sample 480
        // lands 10 000 µs after the origin; sample −24 000 (−0.5 s) lands 500 000 µs before it.
        return SampleBuffer::audio(block, originUs + firstSample * 1'000'000 / sampleRate);
    }

    // The defaults give 2 s of a red 320 × 240 picture, with sound from time 0 and no gap.
    struct Feed {
        QSize frameSize {320, 240};
        QColor color {220, 40, 40};
        double seconds = 2;
        double firstSoundSeconds = 0; // may be negative: sound from before the movie's start
        std::optional<std::pair<double, double>> soundGap; // seconds [from, to) with no blocks
    };

    // Appends frames at 30 per second and sound in 10-ms blocks, in time order, as a capture would.
    void feed(MovieWriterInput& video, MovieWriterInput* audio, std::int64_t originUs, const Feed& feed)
    {
        // Counted in samples from the origin, so a negative start gives blocks from before the
        // session.
        std::int64_t sample = std::llround(feed.firstSoundSeconds * sampleRate);
        // Frames are 1 000 000 / 30 µs apart by integer division. For example, 2 s gives 60
        // frames, with frame 2 at 66 666 µs.
        const int frameCount = int(feed.seconds * 30);
        for (int index = 0; index < frameCount; ++index) {
            const std::int64_t ptsUs = originUs + index * 1'000'000 / 30;
            ASSERT_TRUE(becomesReady(video)) << "the writer took no frame after " << index;
            ASSERT_TRUE(video.append(SampleBuffer::video(frame(feed.frameSize, feed.color), ptsUs, 33'333)));
            // After each frame, blocks are sent while their end, 480 samples on, is no later than
            // that frame's end. With sound from 0, the first frame (ending at 33 333 µs) gets the
            // blocks ending at 10, 20 and 30 ms.
            while (audio && originUs + (sample + 480) * 1'000'000 / sampleRate <= ptsUs + 33'333) {
                const double at = double(sample) / sampleRate;
                // Blocks that start inside the gap are skipped, but sample still advances, so
                // every later block keeps its own time.
                if (!feed.soundGap || at < feed.soundGap->first || at >= feed.soundGap->second) {
                    ASSERT_TRUE(becomesReady(*audio))
                        << "the writer took no sound block after " << at << " s";
                    ASSERT_TRUE(audio->append(soundBlock(originUs, sample, 480)));
                }
                sample += 480;
            }
        }
    }

    // Blocks until finishWriting calls back, and fails the test after 30 s.
    static void finish(MovieWriter& writer)
    {
        std::promise<void> done;
        writer.finishWriting([&] { done.set_value(); });
        ASSERT_EQ(done.get_future().wait_for(30s), std::future_status::ready);
    }

    // Removed with the fixture; it holds every movie not written to a small disk.
    QTemporaryDir m_folder;
    std::shared_ptr<PixelBufferPool> m_pool;
};

TEST_F(MovieWriterTest, WritesH264AndMonoAacFromTimeZeroIntoARegularMp4WithTheIndexInFront)
{
    MovieWriter writer(path());
    auto video = MovieWriterInput::video({.width = 320, .height = 240});
    auto audio = MovieWriterInput::audio({});
    writer.add(video);
    writer.add(audio);
    const std::int64_t originUs = MediaClock::nowUs();
    // startWriting comes before startSession, and times count from the session's origin, so the
    // first frame lands at 0.
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(originUs);
    feed(*video, audio.get(), originUs, {});
    video->markAsFinished();
    audio->markAsFinished();
    finish(writer);

    ASSERT_EQ(writer.status(), platform::AssetWriterStatus::completed)
        << (writer.error() ? writer.error()->what() : "");
    // No error is recorded from the rewrite that moves the index to the front.
    EXPECT_FALSE(writer.rewriteError().has_value());
    const QStringList boxes = MovieProbe::topLevelBoxes(path());
    ASSERT_GE(boxes.size(), 3);
    // ftyp then moov means the index comes before the media data, and no moof means the fragments
    // were rewritten into a regular file.
    EXPECT_EQ(boxes.mid(0, 2), QStringList({"ftyp", "moov"})) << boxes.join(' ').toStdString();
    EXPECT_FALSE(boxes.contains("moof"));

    const auto summary = MovieProbe::summarize(path());
    ASSERT_TRUE(summary.video && summary.audio);
    EXPECT_EQ(summary.video->codecName, "h264");
    EXPECT_EQ(summary.video->colorSpace, "smpte170m");
    EXPECT_EQ(QSize(summary.video->width, summary.video->height), QSize(320, 240));
    EXPECT_EQ(summary.audio->codecName, "aac");
    EXPECT_EQ(summary.audio->profile, "LC");
    EXPECT_EQ(summary.audio->sampleRate, 48000);
    EXPECT_EQ(summary.audio->channelCount, 1);
    EXPECT_NEAR(summary.durationSeconds, 2.0, 0.05);

    const std::vector<double> times = MovieProbe::videoFrameTimes(path());
    ASSERT_EQ(times.size(), 60u);
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], double(i) / 30, 0.001) << "frame " << i;

    int checked = 0;
    MovieProbe::decodeVideo(path(), [&](double, const QImage& image) {
        // Compares only frame 30, mid-movie, with the fed red, within a colour distance of 6.
        if (checked++ == 30) {
            EXPECT_LE(colorDistance(meanColor(image, image.rect()), QColor(220, 40, 40)), 6);
        }
    });

    const auto sound = MovieProbe::decodeAudio(path());
    EXPECT_NEAR(sound.startSeconds, 0, 0.001);
    EXPECT_NEAR(double(sound.samples.size()) / sampleRate, 2.0, 0.05);
    // The sound is where it was captured: compare with the sine from 0.1 s to 1.9 s.
    double error = 0;
    // Sums the absolute difference from the sine between 0.1 s and 1.9 s; the division below is by
    // those 1.8 s, that is, 86 400 samples.
    for (std::size_t i = std::size_t(0.1 * sampleRate); i < std::size_t(1.9 * sampleRate); ++i)
        error += std::abs(sound.samples[i] - sine(double(i) / sampleRate));
    EXPECT_LT(error / (1.8 * sampleRate), 0.03);
}

TEST_F(MovieWriterTest, CutsSoundFromBeforeTheStartAndFillsGapsWithSilence)
{
    MovieWriter writer(path());
    auto video = MovieWriterInput::video({.width = 320, .height = 240});
    auto audio = MovieWriterInput::audio({});
    writer.add(video);
    writer.add(audio);
    const std::int64_t originUs = MediaClock::nowUs();
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(originUs);
    Feed early;
    // Sound starts half a second before the origin; only what lies at or after time 0 should be
    // kept, so the track still begins at 0.
    early.firstSoundSeconds = -0.5;
    // No blocks at all from 1.0 s to 1.3 s.
    early.soundGap = {{1.0, 1.3}};
    feed(*video, audio.get(), originUs, early);
    video->markAsFinished();
    audio->markAsFinished();
    finish(writer);
    ASSERT_EQ(writer.status(), platform::AssetWriterStatus::completed);

    const auto sound = MovieProbe::decodeAudio(path());
    EXPECT_NEAR(sound.startSeconds, 0, 0.001);
    EXPECT_NEAR(double(sound.samples.size()) / sampleRate, 2.0, 0.05);
    const auto at = [](double seconds) { return std::size_t(seconds * sampleRate); };
    EXPECT_NEAR(rms(sound.samples, at(0.1), at(0.9)), 0.354, 0.03);
    // Inside the gap, away from its edges, the level is close to silence.
    EXPECT_LT(rms(sound.samples, at(1.05), at(1.25)), 0.01);
    EXPECT_NEAR(rms(sound.samples, at(1.4), at(1.9)), 0.354, 0.03);
    // After the gap the sine goes on in phase: the blocks kept their times.
    double error = 0;
    for (std::size_t i = at(1.4); i < at(1.9); ++i)
        error += std::abs(sound.samples[i] - sine(double(i) / sampleRate));
    EXPECT_LT(error / double(at(1.9) - at(1.4)), 0.03);
}

TEST_F(MovieWriterTest, ScalesFramesOfAnotherSizeToTheTrack)
{
    MovieWriter writer(path());
    auto video = MovieWriterInput::video({.width = 320, .height = 240});
    writer.add(video);
    const std::int64_t originUs = MediaClock::nowUs();
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(originUs);
    Feed larger;
    // An odd size that is not a multiple of the track size must still come out as 320 × 240, in
    // the same colour.
    larger.frameSize = {643, 481};
    larger.color = QColor(40, 80, 220);
    larger.seconds = 0.5;
    // No audio input: the movie must have a picture track only.
    feed(*video, nullptr, originUs, larger);
    finish(writer);
    ASSERT_EQ(writer.status(), platform::AssetWriterStatus::completed);

    const auto summary = MovieProbe::summarize(path());
    ASSERT_TRUE(summary.video);
    EXPECT_FALSE(summary.audio);
    EXPECT_EQ(QSize(summary.video->width, summary.video->height), QSize(320, 240));
    MovieProbe::decodeVideo(path(), [&](double, const QImage& image) {
        EXPECT_LE(colorDistance(meanColor(image, image.rect()), QColor(40, 80, 220)), 6);
    });
}

TEST_F(MovieWriterTest, NeverReplacesAFileAndNeedsAnExistingFolder)
{
    QFile existing(path(QStringLiteral("taken.mp4")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("someone's file");
    existing.close();
    // A link to an existing file, and a link to a path that does not exist; writing through either
    // one must be refused.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("taken.mp4")), path(QStringLiteral("link.mp4"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere.mp4")), path(QStringLiteral("dangling.mp4"))));

    struct Case {
        const char* name;
        QString path;
        MediaErrorKind kind;
    };
    const Case cases[] = {
        {"an existing file", path(QStringLiteral("taken.mp4")), MediaErrorKind::fileExists},
        {"a link to a file", path(QStringLiteral("link.mp4")), MediaErrorKind::fileExists},
        {"a dangling link", path(QStringLiteral("dangling.mp4")), MediaErrorKind::fileExists},
        {"a missing folder", path(QStringLiteral("missing/movie.mp4")), MediaErrorKind::badPath},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            MovieWriter writer(row.path);
            ADD_FAILURE() << "no error";
        } catch (const MediaError& error) {
            EXPECT_EQ(error.kind(), row.kind) << error.what();
        }
    }
    // The existing file keeps its bytes, and the dangling link's target was never created.
    QFile file(path(QStringLiteral("taken.mp4")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "someone's file");
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("nowhere.mp4"))));
}

TEST_F(MovieWriterTest, AFileMadeAfterTheWriterIsNotReplacedEither)
{
    // The path is free when the writer is made, and the intruding file appears only before
    // startWriting.
    MovieWriter writer(path());
    auto video = MovieWriterInput::video({.width = 320, .height = 240});
    writer.add(video);
    QFile intruder(path());
    ASSERT_TRUE(intruder.open(QIODevice::WriteOnly));
    intruder.write("made meanwhile");
    intruder.close();

    // The start, not the constructor, must now notice the taken path and fail with fileExists.
    EXPECT_FALSE(writer.startWriting());
    EXPECT_EQ(writer.status(), platform::AssetWriterStatus::failed);
    ASSERT_TRUE(writer.error());
    EXPECT_EQ(writer.error()->kind(), MediaErrorKind::fileExists);
    ASSERT_TRUE(intruder.open(QIODevice::ReadOnly));
    EXPECT_EQ(intruder.readAll(), "made meanwhile");
}

TEST_F(MovieWriterTest, MisuseIsRefusedWithoutHarm)
{
    MovieWriter writer(path());
    auto video = MovieWriterInput::video({.width = 320, .height = 240});
    auto audio = MovieWriterInput::audio({});
    const auto sample = [&](std::int64_t ptsUs) {
        return SampleBuffer::video(frame({320, 240}, Qt::red), ptsUs, 33'333);
    };

    // An input not yet added to a writer refuses samples.
    EXPECT_FALSE(video->append(sample(1))) << "an input of no writer";
    writer.add(video);
    EXPECT_FALSE(writer.canAdd(*MovieWriterInput::video({.width = 2, .height = 2})))
        << "a second video track";
    EXPECT_FALSE(video->isReadyForMoreMediaData()) << "before writing starts";
    EXPECT_FALSE(video->append(sample(1)));
    ASSERT_TRUE(writer.startWriting());
    EXPECT_FALSE(writer.startWriting()) << "a second start";
    EXPECT_FALSE(writer.canAdd(*audio)) << "a track after the start";
    // Adding after the start throws, while canAdd only answers false.
    EXPECT_THROW(writer.add(audio), MediaError);
    const std::int64_t originUs = MediaClock::nowUs();
    EXPECT_FALSE(video->append(sample(originUs))) << "before the session starts";
    writer.startSession(originUs);
    EXPECT_FALSE(video->append(SampleBuffer::dropped(MediaType::video, originUs)))
        << "a sample without pixels";
    EXPECT_FALSE(video->append(soundBlock(originUs, 0, 480))) << "sound into the video track";
    EXPECT_FALSE(
        video->append(SampleBuffer::video(frame({320, 240}, Qt::red), SampleBuffer::invalidTimeUs, 33'333)))
        << "a frame without a time";
    // The one valid frame, and the only frame the final file holds.
    EXPECT_TRUE(video->append(sample(originUs)));
    video->markAsFinished();
    EXPECT_FALSE(video->isReadyForMoreMediaData());
    EXPECT_FALSE(video->append(sample(originUs + 33'333))) << "after the input finished";

    std::atomic<int> completions = 0; // the first completion runs on the writer's thread, the second here
    std::promise<void> first;
    writer.finishWriting([&] {
        ++completions;
        first.set_value();
    });
    writer.finishWriting([&] { ++completions; }); // a second finish changes nothing and still answers
    ASSERT_EQ(first.get_future().wait_for(30s), std::future_status::ready);
    // Once the first callback has fired, both callbacks have counted.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(writer.status(), platform::AssetWriterStatus::completed);
    EXPECT_FALSE(video->append(sample(originUs + 66'666))) << "after the finish";
    EXPECT_EQ(MovieProbe::videoFrameTimes(path()).size(), 1u);
}

TEST_F(MovieWriterTest, NeedsAVideoTrack)
{
    MovieWriter writer(path());
    writer.add(MovieWriterInput::audio({}));
    // Sound alone is refused at the start with invalidState, and no file is left at the path.
    EXPECT_FALSE(writer.startWriting());
    EXPECT_EQ(writer.status(), platform::AssetWriterStatus::failed);
    EXPECT_EQ(writer.error()->kind(), MediaErrorKind::invalidState);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(MovieWriterTest, CancellingKeepsThePlayableFragmentsWritten)
{
    auto writer = std::make_unique<MovieWriter>(path());
    auto video = MovieWriterInput::video({.width = 320, .height = 240});
    writer->add(video);
    const std::int64_t originUs = MediaClock::nowUs();
    ASSERT_TRUE(writer->startWriting());
    writer->startSession(originUs);
    Feed longer;
    longer.seconds = 3;
    feed(*video, nullptr, originUs, longer);
    // Two whole fragments of a second each are on disk.
    ASSERT_TRUE(QTest::qWaitFor([&] { return MovieProbe::videoFramesSoFar(path()) >= 60; }, 10'000));
    writer->cancelWriting();
    // Destroys the writer right after cancelling, so whatever it does on teardown is done before
    // the file is read.
    writer.reset();

    // Whole fragments of a second each: at least the first two survive.
    EXPECT_GE(MovieProbe::videoFrameTimes(path()).size(), 60u);
    // value(1) is empty when there is a single box, so this check fails instead of crashing. moov
    // second, with moof boxes after it, is the fragmented layout that cancelling leaves.
    EXPECT_EQ(MovieProbe::topLevelBoxes(path()).value(1), "moov");
    EXPECT_TRUE(MovieProbe::topLevelBoxes(path()).contains("moof"));
}

TEST_F(MovieWriterTest, ARewriteThatFailsLeavesTheOriginalAsItWas)
{
    QFile original(path(QStringLiteral("broken.mp4")));
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("not a movie at all");
    original.close();

    // Bytes that are not a movie make the rewrite throw.
    EXPECT_THROW(FastStartRewriter::rewrite(path(QStringLiteral("broken.mp4"))), MediaError);

    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), "not a movie at all");
    // Nothing else is left in the folder, hidden temporaries included.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"broken.mp4"}));
}

TEST_F(MovieWriterTest, RefusesAReadOnlyOrNearlyFullDiskBeforeItMakesAFile)
{
    if (!SmallDisk::canMount())
        GTEST_SKIP() << "mounting a small disk is not allowed here";
    // 3 << 20 bytes is 3 MiB.
    SmallDisk nearlyFull(3 << 20);
    SmallDisk readOnly(3 << 20);
    ASSERT_TRUE(nearlyFull.isMounted()) << nearlyFull.problem().toStdString();
    ASSERT_TRUE(readOnly.makeReadOnly()) << readOnly.problem().toStdString();

    struct Case {
        const char* name;
        const SmallDisk& disk;
        MediaErrorKind kind;
    };
    const Case cases[] = {
        {"a nearly full disk", nearlyFull, MediaErrorKind::noSpace},
        {"a read-only disk", readOnly, MediaErrorKind::readOnly},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            MovieWriter writer(row.disk.filePath(QStringLiteral("movie.mp4")));
            ADD_FAILURE() << "no error";
        } catch (const MediaError& error) {
            EXPECT_EQ(error.kind(), row.kind) << error.what();
        }
        // The refusal comes before any file is created on the disk.
        EXPECT_TRUE(QDir(row.disk.path()).isEmpty());
    }
}

TEST_F(MovieWriterTest, AFileThatCannotGrowFailsTheWriterAndKeepsTheFragmentsWritten)
{
    struct Case {
        const char* name;
        bool onASmallDisk; // the disk fills; else a file-size limit is reached
        MediaErrorKind kind;
    };
    const Case cases[] = {
        {"a disk that fills", true, MediaErrorKind::noSpace},
        {"a file-size limit", false, MediaErrorKind::fileTooLarge},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.onASmallDisk && !SmallDisk::canMount()) {
            std::cout << "skipped, as mounting a small disk is not allowed here: " << row.name << "\n";
            continue;
        }
        // Room to begin, and a few megabytes more for someone else to take.
        std::optional<SmallDisk> disk;
        if (row.onASmallDisk) {
            // 72ull << 20 bytes is 72 MiB.
            ASSERT_TRUE(disk.emplace(72ull << 20).isMounted()) << disk->problem().toStdString();
        }
        // Without a disk, the movie goes into the fixture's temporary folder.
        const QString path = disk ? disk->filePath(QStringLiteral("movie.mp4")) : this->path();
        MovieWriter writer(path);
        auto video = MovieWriterInput::video({.width = 320, .height = 240});
        writer.add(video);
        const std::int64_t originUs = MediaClock::nowUs();
        ASSERT_TRUE(writer.startWriting());
        writer.startSession(originUs);
        // Frames of changing colours, as fast as the writer takes them, until `done` (asked every half
        // second of movie) or it stops writing.
        int index = 0;
        // A refused append waits 1 ms and retries the same index, so no frame time is skipped. The
        // loop also ends when the writer leaves the writing state, or after 20 s.
        const auto appendUntil = [&](const std::function<bool()>& done) {
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            // done is asked only when index is a multiple of 15 (every half second of movie at 30
            // frames per second), including index 0 on the first pass.
            while ((index % 15 != 0 || !done()) && writer.status() == platform::AssetWriterStatus::writing
                && std::chrono::steady_clock::now() < deadline) {
                // The hue steps 7 degrees per frame and wraps at 360; for example, frame 60 gets
                // 420 % 360 = 60.
                const QColor color = QColor::fromHsv(index * 7 % 360, 200, 200);
                if (video->append(
                        SampleBuffer::video(frame({320, 240}, color), originUs + index * 33'333, 33'333)))
                    ++index;
                else
                    std::this_thread::sleep_for(1ms);
            }
        };
        appendUntil([&] { return MovieProbe::videoFramesSoFar(path) >= 30; });
        ASSERT_GE(MovieProbe::videoFramesSoFar(path), 30u);

        std::optional<tarnvik::testing::FileSizeLimit> limit;
        if (disk) {
            // Another file is put on the disk, taking the room the movie would grow into.
            ASSERT_TRUE(disk->fill(QStringLiteral("someone else's.bin"), 0));
        } else {
            // Limits the file size to the movie's current size, so its next growth fails.
            ASSERT_TRUE(limit.emplace(std::uint64_t(QFileInfo(path).size())).isSet());
        }
        // done never returns true, so this runs until the writer fails or 20 s pass.
        appendUntil([] { return false; });
        // Lifts the limit before the file is read back.
        limit.reset();

        EXPECT_EQ(writer.status(), platform::AssetWriterStatus::failed);
        ASSERT_TRUE(writer.error());
        EXPECT_EQ(writer.error()->kind(), row.kind) << writer.error()->what();
        // Every whole fragment plays; the one cut short is not taken for more than it holds.
        std::size_t played = 0;
        MovieProbe::decodeVideo(path, [&](double, const QImage&) { ++played; });
        EXPECT_GE(played, 30u);
        EXPECT_TRUE(MovieProbe::topLevelBoxes(path).contains("moof"));
        // The cut-off fragment must not appear as a box that claims more than the file holds.
        EXPECT_TRUE(MovieProbe::hasWholeBoxes(path)) << "no fragment cut short";
        if (disk) {
            // Only the movie and the other file remain; the failed writer leaves no temporaries
            // behind.
            EXPECT_EQ(QDir(disk->path()).entryList(QDir::Files | QDir::Hidden),
                QStringList({"movie.mp4", "someone else's.bin"}));
        }
    }
}

} // namespace
