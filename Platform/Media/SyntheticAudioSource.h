#pragma once

#include "Platform/Media/CaptureInput.h"
#include "Platform/Media/SyntheticTimeline.h"

#include <memory>
#include <thread>

namespace tarnvik::platform {

// A microphone of its own making: blocks of 10 ms of mono float samples at 48 kHz, stamped on a
// SyntheticTimeline by sample count.
class SyntheticAudioSource final : public AudioInput {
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
    void start(std::shared_ptr<SampleSink> sink) override;
    void stop() override;

private:
    void run(std::stop_token stop, std::shared_ptr<SampleSink> sink);
    float sampleAt(std::int64_t sampleIndex) const;

    const Sound m_sound;
    const std::shared_ptr<SyntheticTimeline> m_timeline;
    std::jthread m_thread;
};

} // namespace tarnvik::platform
