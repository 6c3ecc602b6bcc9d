#pragma once

#include "Util/Scheduler.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace tarnvik::recorder {

// Lets at most one piece of work through per interval: the first at once, then, at the end of each
// interval, the latest one submitted during it. So the last of any burst always runs. Main thread only.
class Throttle {
public:
    Throttle(util::Scheduler& scheduler, std::chrono::milliseconds interval);

    void submit(std::function<void()> work);
    // Runs the work held back, if any, at once.
    void flush();
    // Drops the work held back.
    void cancel() { m_pending.reset(); }

private:
    void openInterval();
    void intervalEnded();

    util::Scheduler& m_scheduler;
    std::chrono::milliseconds m_interval;
    bool m_intervalOpen = false;
    std::optional<std::function<void()>> m_pending;
    QObject m_context; // scheduled ends die with the throttle
};

} // namespace tarnvik::recorder
