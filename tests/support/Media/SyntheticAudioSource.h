#pragma once

#include "Platform/Media/CaptureInput.h"
#include "tests/support/Media/SyntheticFailure.h"
#include "tests/support/Media/SyntheticTimeline.h"

#include <deque>
#include <memory>
#include <optional>
#include <thread>

namespace tarnvik::testing {

// A microphone of the test's own making, the fake of an audio input: blocks of 10 ms of mono float
// samples at 48 kHz, stamped on a SyntheticTimeline by sample count. In real time a block is handed on
// when its time has come, whatever the pipeline behind does with it, as a device's is. Accelerated,
// there is no moment to keep: the source waits while maxBlocksInFlight of its blocks are still held
// behind it (queued for the output, or for the movie writer's encoder, which keeps each block until it
// has encoded it), so that a pipeline slower than the timeline sets the pace instead of refusing sound;
// on the timeline the pictures wait with it. fail() makes it end as a microphone whose sound server
// went away does.
class SyntheticAudioSource final : public platform::AudioInput {
public:
    enum class Sound {
        // A 440 Hz sine at half amplitude.
        sine = 1,
        // A 1 kHz beep at half amplitude for the first 100 ms of every second of the timeline, else silence.
        beepEverySecond,
    };

    static constexpr int sampleRate = 48000;
    static constexpr int blockFrameCount = 480;
    static constexpr std::int64_t beepDurationUs = 100'000;
    // Half a second of sound, well below what a data output (AudioDataOutput) or a movie writer's sound
    // queue (MovieWriterCore::audioQueueCapacity) holds before either refuses more.
    static constexpr int maxBlocksInFlight = 50;

    SyntheticAudioSource(Sound sound, std::shared_ptr<SyntheticTimeline> timeline);
    ~SyntheticAudioSource() override;

    QString description() const override;
    // Throws MediaError when it runs already.
    void start(std::shared_ptr<platform::SampleSink> sink) override;
    void stop() override;

    // Ends a running capture as a failure: its sink hears inputDidFail() with the reason, then nothing.
    void fail(const QString& reason);

    // Blocks made since the last start.
    int producedBlockCount() const { return m_producedCount.load(); }

private:
    void run(std::stop_token stop, std::shared_ptr<platform::SampleSink> sink);
    // Accelerated: waits until fewer than maxBlocksInFlight of the blocks handed on are held behind;
    // false once `stop` is requested.
    bool waitForPipeline(
        std::deque<std::weak_ptr<const platform::AudioBlock>>& handedOn, const std::stop_token& stop) const;
    float sampleAt(std::int64_t sampleIndex) const;

    const Sound m_sound;
    const std::shared_ptr<SyntheticTimeline> m_timeline;
    std::atomic<int> m_producedCount = 0;
    SyntheticFailure m_failure;
    std::jthread m_thread;
};

} // namespace tarnvik::testing
