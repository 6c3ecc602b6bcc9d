// Capture threads deliver, fail and are stopped while the session's thread starts, stops and
// reconfigures, as a recording whose display goes away while the user presses stop. Built with
// ThreadSanitizer, which fails the run on any data race; the test also checks what the session promises:
// nothing arrives after a stop, and an input's failure is told at most once.
#include "Platform/Media/CaptureSession.h"
#include "tests/support/Media/SyntheticAudioSource.h"
#include "tests/support/Media/SyntheticScreenSource.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace tarnvik::platform;
using namespace std::chrono_literals;
using tarnvik::testing::SyntheticAudioSource;
using tarnvik::testing::SyntheticScreenSource;
using tarnvik::testing::SyntheticTimeline;

namespace {

// Counts what reaches it, on the capture threads.
class CountingOutput final : public CaptureOutput {
public:
    QList<MediaType> mediaTypes() const override { return {MediaType::video, MediaType::audio}; }
    QString description() const override { return QStringLiteral("<CountingOutput>"); }
    void receive(const SampleBuffer& sample) override
    {
        // Reads the pixels, as a writer converting them would.
        if (const auto& pixels = sample.pixelBuffer())
            m_checksum += pixels->data()[0];
        ++m_count;
    }
    void receiveDrop(const SampleBuffer&) override { ++m_count; }

    int count() const { return m_count.load(); }

private:
    std::atomic<int> m_count = 0;
    std::atomic<int> m_checksum = 0;
};

// Whether the condition comes to hold within the time.
template <typename Condition>
bool holdsWithin(std::chrono::milliseconds time, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return condition();
}

TEST(CaptureSessionStressTest, InputsThatFailWhileTheSessionStopsNeverDeliverAfterTheStop)
{
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        auto timeline = std::make_shared<SyntheticTimeline>(SyntheticTimeline::Pacing::realTime);
        auto screen = std::make_shared<SyntheticScreenSource>(
            QSize(64, 48), SyntheticScreenSource::Pattern::movingBars, timeline);
        screen->setMinFrameDuration(1ms);
        auto microphone = std::make_shared<SyntheticAudioSource>(SyntheticAudioSource::Sound::sine, timeline);
        auto output = std::make_shared<CountingOutput>();
        std::atomic<int> failures = 0;
        CaptureSession session;
        session.beginConfiguration();
        session.addInput(screen);
        session.addInput(microphone);
        session.addOutput(output);
        session.setRuntimeErrorHandler([&failures](const MediaError&) { ++failures; });
        session.commitConfiguration();

        session.startRunning();
        ASSERT_TRUE(holdsWithin(5s, [&] { return output->count() > 5; }));
        // Another thread takes the screen away and changes its settings while this one stops.
        std::thread other([&] {
            screen->setCropRect(QRectF(0, 0, 32, 24));
            screen->setMinFrameDuration(2ms);
            if (round % 2 == 0)
                screen->fail(QStringLiteral("the display went away"));
        });
        if (round % 3 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(round * 100));
        session.stopRunning();
        other.join();
        const int delivered = output->count();

        EXPECT_FALSE(holdsWithin(10ms, [&] { return output->count() > delivered; }))
            << "nothing after the stop";
        EXPECT_LE(failures.load(), 1);
    }
}

} // namespace
