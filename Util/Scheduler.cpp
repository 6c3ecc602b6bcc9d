/*
 * Backs the Scheduler interface with the steady clock and Qt precise single-shot timers, shared
 * through one function-local instance.
 */
#include "Util/Scheduler.h"

#include <QTimer>

namespace tarnvik::util {

Scheduler::Clock::time_point MainThreadScheduler::now() const
{
    return Clock::now();
}

void MainThreadScheduler::schedule(
    std::chrono::milliseconds delay, const QObject* context, std::function<void()> task)
{
    QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(task));
}

MainThreadScheduler& MainThreadScheduler::shared()
{
    static MainThreadScheduler scheduler;
    return scheduler;
}

} // namespace tarnvik::util
