#pragma once

#include "Platform/Media/CaptureInput.h"

#include <QList>

#include <memory>

namespace tarnvik::platform {

class AudioMixer;

// Several sound sources as one capture input: each is recorded on its own by its own input, which times
// its blocks on MediaClock, and the blocks are mixed by those times, so that what was heard at one moment
// comes out at one moment whatever each source's route and delay. The mix is mono at the sources' rate
// (they share one; a block at another rate is left out) and follows MediaClock, never a device's clock.
//
// A source that falls behind is waited for up to `latenessLimit`; after that its stretch counts as silence
// (what it delivers for it later is left out), so one stalled source never holds up the others. The mixed
// blocks reach the sink from the sources' threads, one at a time.
class MixedAudioInput final : public AudioInput {
public:
    static constexpr std::int64_t latenessLimitUs = 200'000;

    MixedAudioInput(QString description, QList<std::shared_ptr<AudioInput>> sources);
    ~MixedAudioInput() override;

    QString description() const override;
    // Starts every source; when one cannot start, those started are stopped and its error is thrown.
    void start(std::shared_ptr<SampleSink> sink) override;
    // Stops every source and hands on what they delivered, mixed, before returning.
    void stop() override;

private:
    QString m_description;
    QList<std::shared_ptr<AudioInput>> m_sources;
    std::shared_ptr<AudioMixer> m_mixer;
};

} // namespace tarnvik::platform
