/*
 * Gives each block of a stream a time in microseconds by counting frames from an origin, and keeps
 * that count close to the measured times. A measured time earlier than the count by more than
 * breakUs moves the origin back at once. A later one must stay late for breakConfirmationUs before
 * the origin moves by the least lateness seen. Otherwise, after each stretchUs, the origin moves
 * by half the stretch's least lateness.
 */
#include "Platform/Audio/StreamClock.h"

#include <algorithm>
#include <limits>

namespace tarnvik::platform {

StreamClock::StreamClock(int sampleRate) : m_sampleRate(sampleRate)
{
}

double StreamClock::counted() const
{
    return *m_originUs + double(m_frames) * 1e6 / m_sampleRate;
}

void StreamClock::setAgain(double byUs)
{
    *m_originUs += byUs;
    m_stretchStartUs = counted();
    m_leastLatenessUs = std::numeric_limits<double>::max();
    m_lateSinceUs.reset();
}

std::int64_t StreamClock::place(std::int64_t frames, std::int64_t measuredUs)
{
    if (!m_originUs) {
        m_originUs = double(measuredUs);
        m_frames = 0;
        setAgain(0);
    }
    const double lateness = double(measuredUs) - counted();
    if (lateness < -breakUs) {
        setAgain(lateness);
    } else if (lateness > breakUs) {
        if (!m_lateSinceUs) {
            m_lateSinceUs = counted();
            m_leastBreakUs = lateness;
        }
        m_leastBreakUs = std::min(m_leastBreakUs, lateness);
        if (counted() - *m_lateSinceUs >= breakConfirmationUs)
            setAgain(m_leastBreakUs);
    } else {
        m_lateSinceUs.reset();
        m_leastLatenessUs = std::min(m_leastLatenessUs, lateness);
        if (counted() - m_stretchStartUs >= stretchUs)
            setAgain(m_leastLatenessUs / 2);
    }
    // The returned time is that of the block's first frame; its frames are counted only from the
    // next block on.
    const double placed = counted();
    m_frames += frames;
    return std::int64_t(placed);
}

} // namespace tarnvik::platform
