#pragma once

#include "Util/Scheduler.h"

#include <QList>
#include <QPointer>

namespace tarnvik::testing {

// A scheduler whose clock moves only when the test says so. Due tasks run in order of their due time
// (then of scheduling) on the calling thread, inside advance().
class ManualScheduler final : public util::Scheduler {
public:
    Clock::time_point now() const override { return m_now; }
    void schedule(
        std::chrono::milliseconds delay, const QObject* context, std::function<void()> task) override;

    // Moves the clock forward, running every task that falls due on the way, at its due time.
    void advance(std::chrono::milliseconds duration);
    qsizetype pendingCount() const { return m_tasks.size(); }
    // The delays of the pending tasks, measured from now, in due order.
    QList<std::chrono::milliseconds> pendingDelays() const;

private:
    struct Task {
        Clock::time_point due;
        quint64 sequence;
        QPointer<const QObject> context;
        bool hasContext;
        std::function<void()> run;
    };

    Clock::time_point m_now {};
    quint64 m_sequence = 0;
    QList<Task> m_tasks;
};

} // namespace tarnvik::testing
