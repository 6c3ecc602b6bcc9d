/*
 * Keeps pending tasks in a list sorted by due time, with ties broken by scheduling order.
 * advance() takes tasks off the front one by one and sets the clock to each task's due time before
 * running it.
 */
#include "tests/support/ManualScheduler.h"

#include <algorithm>

namespace tarnvik::testing {

void ManualScheduler::schedule(
    std::chrono::milliseconds delay, const QObject* context, std::function<void()> task)
{
    m_tasks.append({m_now + delay, m_sequence++, context, context != nullptr, std::move(task)});
    std::stable_sort(m_tasks.begin(), m_tasks.end(), [](const Task& a, const Task& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
}

void ManualScheduler::advance(std::chrono::milliseconds duration)
{
    const Clock::time_point end = m_now + duration;
    // The front is reread on every pass. A task scheduled by a running task falls due at `m_now`
    // plus its delay, and it also runs here if that is before `end`.
    while (!m_tasks.isEmpty() && m_tasks.first().due <= end) {
        Task task = m_tasks.takeFirst();
        m_now = task.due;
        // A task whose context has been destroyed is dropped. A task scheduled with a null context
        // always runs.
        if (!task.hasContext || task.context)
            task.run();
    }
    m_now = end;
}

QList<std::chrono::milliseconds> ManualScheduler::pendingDelays() const
{
    QList<std::chrono::milliseconds> delays;
    for (const Task& task : m_tasks)
        delays.append(std::chrono::duration_cast<std::chrono::milliseconds>(task.due - m_now));
    return delays;
}

} // namespace tarnvik::testing
