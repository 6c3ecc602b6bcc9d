#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace tarnvik::testing {

// The clock of synthetic sources. In real time, samples are made when MediaClock reaches their time,
// as a device would deliver them. Accelerated, the sources run `speed` times faster than real time and
// in lockstep, on a virtual clock that starts at the real time of the first start: none makes a sample
// while another source is still behind its time, so a recording of a minute takes a fraction of one
// and its picture and sound stay in step however the threads are scheduled. A machine too busy for that
// speed slows the minute down instead of losing samples: the screen source waits for a free frame and
// the sound source for the pipeline behind to take up its blocks (SyntheticScreenSource,
// SyntheticAudioSource), and the others for them. Sources share one timeline when their samples must
// line up (a flash and its beep). Any thread.
class SyntheticTimeline {
public:
    enum class Pacing {
        realTime = 1,
        accelerated,
    };

    // In lockstep nobody starts before `participantCount` sources have joined.
    explicit SyntheticTimeline(Pacing pacing, int participantCount = 1, double speed = 1);

    Pacing pacing() const { return m_pacing; }
    // Time 0 of every source on this timeline (MediaClock µs), fixed by the first call.
    std::int64_t originUs();

    int join();
    void leave(int participant);
    // Waits until the participant may make its sample at `ptsUs`; false once `stop` is requested.
    bool waitUntil(int participant, std::int64_t ptsUs, std::stop_token stop);

private:
    bool isEarliest(int participant) const;

    const Pacing m_pacing;
    const int m_participantCount;
    const double m_speed;
    std::mutex m_mutex; // guards the members below
    std::condition_variable_any m_moved;
    std::optional<std::int64_t> m_originUs;
    std::vector<std::optional<std::int64_t>> m_positions; // a participant's next time; empty once it left
};

} // namespace tarnvik::testing
