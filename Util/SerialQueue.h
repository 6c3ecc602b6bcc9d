#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

class QThread;

namespace tarnvik::util {

// A labelled serial queue: one worker thread, named after the queue's reverse-domain label, that runs
// tasks one at a time in the order they were queued. The worker runs a Qt event loop, so objects that
// live on it (`context()`) can own timers, sockets and connections.
//
// Any thread may call async(), asyncAfter() and sync(). A task that throws is reported on standard
// error through Qt's message handler and the queue carries on: tasks report their own failures.
// Destruction runs the tasks already queued, drops those still waiting for their delay, and joins.
class SerialQueue {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return m_label; }

    // An object living on the worker thread: the context for connections and timers that must run there.
    QObject* context() const { return m_context.get(); }

    // True when called from a task of this queue.
    bool isCurrent() const;

    void async(std::function<void()> task);

    // Runs the task once the delay has passed, measured from this call.
    void asyncAfter(std::chrono::milliseconds delay, std::function<void()> task);

    // Runs the task on the queue and waits for its result; its exception is rethrown here.
    // Called from a task of the same queue it runs the task at once instead of deadlocking.
    template <typename Task>
    std::invoke_result_t<Task> sync(Task&& task)
    {
        using Result = std::invoke_result_t<Task>;
        if (isCurrent())
            return std::forward<Task>(task)();
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::forward<Task>(task));
        std::future<Result> result = packaged->get_future();
        post([packaged] { (*packaged)(); });
        return result.get();
    }

private:
    void post(std::function<void()> task);
    void run(const std::function<void()>& task) const;

    QString m_label;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_context;
};

} // namespace tarnvik::util
