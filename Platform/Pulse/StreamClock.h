#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tarnvik::platform {

// Places the blocks of a recorded sound stream on MediaClock. Blocks are timed by counting samples from a
// start, so that they continue one another exactly, and the count follows the clock they are read by:
// each block comes with the time its reader measured for it (the time of reading less what the stream
// still held), which is never earlier than the truth but later whenever the reader was held up. So the
// count is steered by the earliest readings only. It starts at one reading, which may have come late:
// at the end of the first stretch of a second, the least lateness of that stretch is taken up at once
// when the readings came earlier than the count. From then on the least lateness of the last
// `windowStretches` stretches is taken up a little each second (at most `largestStepUs`, far more than
// any device's clock drifts), which follows a device whose clock runs fast or slow without taking up the
// reader's delays, even those of a busy minute. A count that parts from the readings by more than
// `breakUs` (a stretch the server lost, a device that stalled) is set again, and starts over as above: at
// once when the readings come early, and when every reading of `breakStretches` stretches came that late
// (a reader held up for less than that is no break: what the server kept for it is on time). One stream,
// one thread.
class StreamClock {
public:
    static constexpr std::int64_t breakUs = 40'000;
    static constexpr std::int64_t stretchUs = 1'000'000;
    static constexpr int windowStretches = 10;
    static constexpr int breakStretches = 2;
    static constexpr double largestStepUs = 500;

    explicit StreamClock(int sampleRate);

    // The time of the first sample of the next block of `frames` frames, which the reader measured at
    // `measuredUs`.
    std::int64_t place(std::int64_t frames, std::int64_t measuredUs);

private:
    double counted() const;
    // Moves the count by `byUs`; `keepWindow`: the least latenesses seen stay (moved with it).
    void move(double byUs, bool keepWindow);

    const int m_sampleRate;
    std::optional<double> m_originUs;
    std::int64_t m_frames = 0; // counted since the origin
    double m_stretchStartUs = 0;
    std::array<double, windowStretches> m_leastLateness {}; // of the last stretches, the current one first
    int m_stretches = 0; // how many of them are filled
    std::optional<double> m_lateSinceUs; // readings have all been later than a break since then
    double m_leastBreakUs = 0;
};

} // namespace tarnvik::platform
