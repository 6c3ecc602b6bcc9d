#pragma once

#include "Platform/Media/CaptureInput.h"
#include "tests/support/Media/SyntheticFailure.h"
#include "tests/support/Media/SyntheticTimeline.h"

#include <memory>
#include <optional>
#include <thread>

namespace tarnvik::testing {

// A microphone of the test's own making, the fake of an audio input: blocks of 10 ms of mono float
// samples at 48 kHz, stamped on a SyntheticTimeline by sample count. fail() makes it end as a
// microphone whose sound server went away does.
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
    float sampleAt(std::int64_t sampleIndex) const;

    const Sound m_sound;
    const std::shared_ptr<SyntheticTimeline> m_timeline;
    std::atomic<int> m_producedCount = 0;
    SyntheticFailure m_failure;
    std::jthread m_thread;
};

} // namespace tarnvik::testing
