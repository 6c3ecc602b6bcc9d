/*
 * Work runs at once and opens an interval on the scheduler; anything submitted while that interval
 * is open replaces the single pending slot. When the interval ends, the pending work is
 * resubmitted, so it runs and opens the next interval.
 */
#include "Recorder/Canvas/Throttle.h"

namespace tarnvik::recorder {

Throttle::Throttle(util::Scheduler& scheduler, std::chrono::milliseconds interval)
    : m_scheduler(scheduler), m_interval(interval)
{
}

void Throttle::submit(std::function<void()> work)
{
    if (m_intervalOpen) {
        m_pending = std::move(work);
        return;
    }
    openInterval();
    work();
}

void Throttle::flush()
{
    if (const std::optional<std::function<void()>> work = std::exchange(m_pending, std::nullopt))
        (*work)();
}

void Throttle::openInterval()
{
    m_intervalOpen = true;
    m_scheduler.schedule(m_interval, &m_context, [this] { intervalEnded(); });
}

void Throttle::intervalEnded()
{
    m_intervalOpen = false;
    // Resubmitting, rather than calling the work here, opens a fresh interval, so the released
    // work counts as that interval's one pass.
    if (const std::optional<std::function<void()>> work = std::exchange(m_pending, std::nullopt))
        submit(*work);
}

} // namespace tarnvik::recorder
