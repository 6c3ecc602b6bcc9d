#pragma once

#include "Platform/Media/CaptureInput.h"

#include <QSize>
#include <QStringList>

#include <mutex>
#include <thread>
#include <vector>

namespace tarnvik::testing {

// A sink that keeps what a capture input hands it, for tests that drive an input directly. Any thread.
class SampleCollector final : public platform::SampleSink {
public:
    struct Sample {
        platform::MediaType type;
        std::int64_t ptsUs;
        std::int64_t durationUs;
        QSize frameSize; // video
        int sampleRate; // audio
        int channelCount; // audio
        std::thread::id thread;
    };

    void receive(const platform::SampleBuffer& sample) override;
    void receiveDrop(const platform::SampleBuffer& sample) override;
    void inputDidFail(const platform::CaptureInput& input, const QString& reason) override;

    std::vector<Sample> samples() const;
    std::size_t sampleCount() const;
    int dropCount() const;
    // The reasons of the failures told, in order.
    QStringList failures() const;

private:
    mutable std::mutex m_mutex; // guards the members below
    std::vector<Sample> m_samples;
    int m_dropCount = 0;
    QStringList m_failures;
};

} // namespace tarnvik::testing
