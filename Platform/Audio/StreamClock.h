#pragma once

#include <cstdint>
#include <optional>

namespace tarnvik::platform {

// Places the blocks of a recorded sound stream on MediaClock. Blocks are timed by counting samples from a
// start, so that they continue one another exactly, and the count follows the clock they are read by:
// each block comes with the time its reader measured for it (the time of reading less what the stream
// still held), which is never earlier than the truth but later whenever the reader was held up. So the
// count is steered by the earliest readings: the least lateness seen over each stretch of a couple of
// seconds pulls it half way, which follows a device whose clock runs a little fast or slow without
// taking up the reader's delays. A count that parts from the readings by more than `breakUs` (a stretch the
// server lost, a device that stalled) is set again: at once when the readings come early, and after
// `breakConfirmationUs` of readings that all come that late. One stream, one thread.
class StreamClock {
public:
    static constexpr std::int64_t breakUs = 40'000;
    static constexpr std::int64_t breakConfirmationUs = 300'000;
    static constexpr std::int64_t stretchUs = 2'000'000;

    explicit StreamClock(int sampleRate);

    // The time of the first sample of the next block of `frames` frames, which the reader measured at
    // `measuredUs`.
    std::int64_t place(std::int64_t frames, std::int64_t measuredUs);

private:
    double counted() const;
    void setAgain(double byUs);

    const int m_sampleRate;
    std::optional<double> m_originUs;
    std::int64_t m_frames = 0; // counted since the origin
    double m_stretchStartUs = 0;
    double m_leastLatenessUs = 0; // over the stretch
    std::optional<double> m_lateSinceUs; // readings have all been later than a break since then
    double m_leastBreakUs = 0;
};

} // namespace tarnvik::platform
