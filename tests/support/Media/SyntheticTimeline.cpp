/*
 * Coordinates the synthetic sources. Each source joins for a slot holding its next sample time.
 * Under accelerated pacing, waitUntil() posts that time and blocks until the expected number of
 * participants have joined and none still present is behind it. Under either pacing, it then
 * sleeps until the time scaled by speed. One mutex and one condition variable cover the origin and
 * the positions, and leave() empties a slot so that the others stop waiting on it.
 */
#include "tests/support/Media/SyntheticTimeline.h"

#include "Platform/Media/MediaClock.h"

#include <algorithm>
#include <chrono>

namespace tarnvik::testing {

SyntheticTimeline::SyntheticTimeline(Pacing pacing, int participantCount, double speed)
    : m_pacing(pacing), m_participantCount(participantCount), m_speed(pacing == Pacing::realTime ? 1 : speed)
{
}

std::int64_t SyntheticTimeline::originUs()
{
    std::lock_guard lock(m_mutex);
    if (!m_originUs)
        m_originUs = platform::MediaClock::nowUs();
    return *m_originUs;
}

int SyntheticTimeline::join()
{
    std::lock_guard lock(m_mutex);
    // A new slot starts at time 0, which holds everyone else back until this participant posts its
    // first time.
    m_positions.emplace_back(std::int64_t(0));
    m_moved.notify_all();
    return int(m_positions.size()) - 1;
}

void SyntheticTimeline::leave(int participant)
{
    std::lock_guard lock(m_mutex);
    m_positions[std::size_t(participant)].reset();
    m_moved.notify_all();
}

bool SyntheticTimeline::waitUntil(int participant, std::int64_t ptsUs, std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    if (m_pacing == Pacing::accelerated) {
        m_positions[std::size_t(participant)] = ptsUs;
        m_moved.notify_all();
        // The wait answers true when its condition holds even after a stop request; a stop wins here.
        const bool isTurn = m_moved.wait(lock, stop,
            [&] { return int(m_positions.size()) >= m_participantCount && isEarliest(participant); });
        if (!isTurn || stop.stop_requested())
            return false;
    }
    // With no origin yet, due is ptsUs itself. With origin 1000000, pts 3000000 and speed 4, due
    // is 1000000 + 2000000 / 4 = 1500000.
    const std::int64_t originUs = m_originUs.value_or(ptsUs);
    const auto dueUs = originUs + std::int64_t(double(ptsUs - originUs) / m_speed);
    const auto deadline = std::chrono::steady_clock::time_point(std::chrono::microseconds(dueUs));
    // The predicate is always false, so only the deadline or a stop request ends the wait.
    m_moved.wait_until(lock, stop, deadline, [] { return false; });
    return !stop.stop_requested();
}

bool SyntheticTimeline::isEarliest(int participant) const
{
    const std::int64_t own = *m_positions[std::size_t(participant)];
    // Equal times count as earliest for every participant at them, so sources due at the same
    // moment all proceed.
    return std::all_of(
        m_positions.begin(), m_positions.end(), [own](const auto& other) { return !other || *other >= own; });
}

} // namespace tarnvik::testing
