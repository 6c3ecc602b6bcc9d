/*
 * Turns a sample count into times on the reader's clock. Each place call adds one block. The
 * count's origin is moved by the earliest lateness of whole stretches, kept in a window of the
 * last few stretches. A reading far from the count resets the origin and the window.
 */
#include "Platform/Pulse/StreamClock.h"

#include <algorithm>
#include <limits>

namespace tarnvik::platform {

namespace {

// Marks a stretch with no reading inside the break band.
constexpr double none = std::numeric_limits<double>::max();

} // namespace

StreamClock::StreamClock(int sampleRate) : m_sampleRate(sampleRate)
{
}

double StreamClock::counted() const
{
    // At 48000 Hz, 480 counted frames add 10000 µs to the origin.
    return *m_originUs + double(m_frames) * 1e6 / m_sampleRate;
}

void StreamClock::move(double byUs, bool keepWindow)
{
    *m_originUs += byUs;
    if (keepWindow) {
        for (int stretch = 0; stretch < m_stretches; ++stretch) {
            // Stretches still marked none are left alone, so they stay marked.
            if (m_leastLateness[std::size_t(stretch)] != none)
                m_leastLateness[std::size_t(stretch)] -= byUs;
        }
    } else {
        // Resetting the window restarts the first-stretch rule, and the new stretch is timed from
        // the moved count.
        m_stretches = 0;
        m_stretchStartUs = counted();
        m_lateSinceUs.reset();
    }
}

std::int64_t StreamClock::place(std::int64_t frames, std::int64_t measuredUs)
{
    if (!m_originUs) {
        m_originUs = double(measuredUs);
        m_frames = 0;
        move(0, false);
    }
    if (m_stretches == 0) {
        m_leastLateness[0] = none;
        m_stretches = 1;
    }
    const double lateness = double(measuredUs) - counted();
    // A reading more than 40 ms earlier than the count moves it back at once.
    if (lateness < -breakUs) {
        move(lateness, false);
    } else if (lateness > breakUs) {
        if (!m_lateSinceUs) {
            m_lateSinceUs = counted();
            m_leastBreakUs = lateness;
        }
        m_leastBreakUs = std::min(m_leastBreakUs, lateness);
        // For example, with breakStretches 2 the count jumps by the least lateness seen only after
        // 2 s of counted time with every reading late.
        if (counted() - *m_lateSinceUs >= breakStretches * stretchUs)
            move(m_leastBreakUs, false);
    } else {
        // One reading inside the band ends a run of late ones.
        m_lateSinceUs.reset();
        m_leastLateness[0] = std::min(m_leastLateness[0], lateness);
    }
    if (m_stretches > 0 && counted() - m_stretchStartUs >= stretchUs) {
        const double least =
            *std::min_element(m_leastLateness.begin(), m_leastLateness.begin() + m_stretches);
        // A count set by one reading (the first, or a break's) is as late as that reading was: the least
        // of a whole stretch, earlier, is taken up at once. Later on, only a little each second.
        const double step = m_stretches == 1 ? std::min(least, largestStepUs)
                                             : std::clamp(least, -largestStepUs, largestStepUs);
        if (least != none)
            move(step, true);
        // Shifts the window one place, dropping the oldest stretch.
        std::copy_backward(m_leastLateness.begin(), m_leastLateness.end() - 1, m_leastLateness.end());
        m_leastLateness[0] = none;
        m_stretches = std::min(m_stretches + 1, windowStretches);
        m_stretchStartUs = counted();
    }
    // Read before the frames are added, so it is the time of the block's first sample.
    const double placed = counted();
    m_frames += frames;
    return std::int64_t(placed);
}

} // namespace tarnvik::platform
