#pragma once

#include "Platform/Media/CaptureInput.h"
#include "Util/Guarded.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace tarnvik::platform {

// The mixing of MixedAudioInput: blocks of several sources, each stamped with its capture time on
// MediaClock, placed on one timeline of samples (sample n at origin + n / rate) and summed. Any thread;
// the state is guarded, and the sink is called with the guard held, so mixed blocks leave one at a time
// and in order.
class AudioMixer {
public:
    AudioMixer(int sourceCount, std::shared_ptr<SampleSink> sink, std::int64_t latenessLimitUs);

    // A block of source `source`; mixes what every source has delivered by now, or was due long enough ago.
    void receive(int source, const SampleBuffer& sample, std::int64_t nowUs);
    void receiveDrop(const SampleBuffer& sample);
    // Mixes everything delivered, waiting for nobody: the sources have stopped.
    void flush();
    // A source failed: the sink hears that `mixedInput` failed, once; nothing more is handed on.
    void sourceDidFail(const CaptureInput& mixedInput, const QString& reason);

private:
    struct Source {
        std::deque<float> pending; // from sample `start` on
        std::int64_t start = 0;
        bool heard = false;

        std::int64_t end() const { return start + std::int64_t(pending.size()); }
    };
    struct State {
        std::optional<std::int64_t> originUs;
        int sampleRate = 0;
        std::int64_t mixedUntil = 0; // the next sample to hand on
        std::vector<Source> sources;
        bool failed = false;
    };
    using Locked = util::Guarded<State>::Locked;

    static void place(Locked& state, Source& source, std::int64_t at, std::vector<float> samples);
    void mixUntil(Locked& state, std::int64_t until);

    const std::shared_ptr<SampleSink> m_sink;
    const std::int64_t m_latenessLimitUs;
    util::Guarded<State> m_state;
};

} // namespace tarnvik::platform
