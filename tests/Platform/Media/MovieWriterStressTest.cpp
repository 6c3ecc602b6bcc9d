// Frames and sound are appended from two capture threads while a third finishes the inputs and the
// file, as a recording stopped mid-flow. Built with ThreadSanitizer, which fails the run on any data
// race in the writer's queue; the test also checks what the writer promises: nothing is taken after an
// input finished, and the finish is told exactly once.
#include "Platform/FFmpeg/MovieWriter.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/PixelBufferPool.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace tarnvik::platform;
using namespace std::chrono_literals;

namespace {

// Appends samples made by `make` in time order until the input refuses one after it finished; counts
// those refused after `finished` was set.
template <typename Make>
void appendUntilFinished(MovieWriterInput& input, const std::atomic<bool>& finished,
    std::atomic<int>& takenLate, std::int64_t originUs, std::int64_t stepUs, Make make)
{
    for (std::int64_t index = 0;; ++index) {
        const bool wasFinished = finished.load();
        if (!input.isReadyForMoreMediaData()) {
            if (wasFinished)
                return;
            std::this_thread::yield();
            --index;
            continue;
        }
        if (input.append(make(originUs + index * stepUs)) && wasFinished)
            ++takenLate;
    }
}

TEST(MovieWriterStressTest, AppendsFromTwoThreadsWhileAThirdFinishesTakeNothingLate)
{
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        MovieWriter writer(folder.filePath(QStringLiteral("stress.mp4")));
        auto video = MovieWriterInput::video({.width = 64, .height = 48});
        auto audio = MovieWriterInput::audio({});
        writer.add(video);
        writer.add(audio);
        ASSERT_TRUE(writer.startWriting());
        const std::int64_t originUs = MediaClock::nowUs();
        writer.startSession(originUs);
        auto pool = PixelBufferPool::create(QSize(64, 48), 8);
        std::atomic<bool> finished = false;
        std::atomic<int> takenLate = 0;

        std::thread frames([&] {
            appendUntilFinished(*video, finished, takenLate, originUs, 33'333, [&](std::int64_t ptsUs) {
                std::shared_ptr<PixelBuffer> frame;
                while (!(frame = pool->tryAcquire()))
                    std::this_thread::yield();
                std::fill_n(frame->data(), 64 * 48 * 4, std::uint8_t(ptsUs));
                return SampleBuffer::video(std::move(frame), ptsUs, 33'333);
            });
        });
        std::thread sound([&] {
            appendUntilFinished(*audio, finished, takenLate, originUs, 10'000, [](std::int64_t ptsUs) {
                auto block = std::make_shared<AudioBlock>();
                block->sampleRate = 48000;
                block->channelCount = 1;
                block->samples.assign(480, 0.25f);
                return SampleBuffer::audio(std::move(block), ptsUs);
            });
        });
        std::atomic<int> completions = 0;
        std::thread finisher([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50 + round * 40));
            video->markAsFinished();
            audio->markAsFinished();
            finished = true;
            writer.finishWriting([&] { ++completions; });
        });
        finisher.join();
        frames.join();
        sound.join();
        for (int i = 0; i < 10'000 && completions.load() == 0; ++i)
            std::this_thread::sleep_for(1ms);

        EXPECT_EQ(completions.load(), 1);
        EXPECT_EQ(takenLate.load(), 0);
        EXPECT_EQ(writer.status(), tarnvik::platform::AssetWriterStatus::completed)
            << (writer.error() ? writer.error()->what() : "");
    }
}

} // namespace
