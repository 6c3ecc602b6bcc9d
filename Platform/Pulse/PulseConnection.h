#pragma once

#include "Platform/Audio/SoundServerError.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/subscribe.h>
#include <pulse/thread-mainloop.h>
#include <type_traits>

namespace tarnvik::platform {

// One connection to the PulseAudio server (or PipeWire's pulse server) with its own event thread, a
// pa_threaded_mainloop. The program shares one for everything but real-time streams
// (`shared()`); the play-through gives each of its two streams a connection of its own, so that each
// runs on its own thread and no control request ever waits behind audio, nor audio behind a request.
//
// The locking rule of libpulse, which every user of context() keeps:
//   - every pa_* call on this connection's objects is made while holding lock();
//   - callbacks run on the connection's thread with the lock already held: they must not take it
//     (lock() knows and does nothing there), must not wait, and wake waiters with signalWaiters();
//   - waiting (wait(), waitForSignal()) releases the lock while asleep and is refused on the connection's
//     own thread, where it could never wake.
// Every wait for the server ends by `answerTimeout` at the latest: a server that does not answer (it hangs,
// or was stopped) is an error of kind notResponding, never a thread that waits for good. The main thread
// does not wait at all: its requests go through SoundServerRequests.
class PulseConnection {
public:
    static constexpr std::chrono::milliseconds answerTimeout {3000};
    using Deadline = std::chrono::steady_clock::time_point;
    static Deadline deadline() { return std::chrono::steady_clock::now() + answerTimeout; }

    // The process's shared connection, made on first use and kept while anyone holds it; a broken one is
    // replaced. Throws SoundServerError when the server cannot be reached.
    static std::shared_ptr<PulseConnection> shared();

    // A connection of its own; `threadName` names its event thread. Throws when the server cannot be
    // reached or does not answer in time. Never spawns a server.
    explicit PulseConnection(const QString& threadName);
    ~PulseConnection();

    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    class Lock {
    public:
        ~Lock();
        Lock(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        Lock& operator=(Lock&&) = delete;

    private:
        friend class PulseConnection;
        Lock(pa_threaded_mainloop* mainloop, const pa_context* context);
        pa_threaded_mainloop* m_mainloop; // null when the caller is the connection's thread
        const pa_context* m_context;
    };

    // Holds the mainloop lock until the returned value goes; free to call from any thread.
    [[nodiscard]] Lock lock() const;

    // Marks a callback's body, which runs with the lock that libpulse took for it; made first thing, from
    // the context the callback was given (or its stream's). libpulse is not built with ThreadSanitizer,
    // which would not see that lock pass between threads; under the sanitizer this tells it so (and does
    // nothing otherwise).
    class InCallback {
    public:
        explicit InCallback(const pa_context* context);
        ~InCallback();
        InCallback(const InCallback&) = delete;
        InCallback& operator=(const InCallback&) = delete;

    private:
        const pa_context* m_context;
    };

    // With the lock held.
    pa_context* context() const { return m_context; }

    // Lock held: true while the connection is up.
    bool isConnected() const;

    // Lock held, not on the connection's thread: waits until the operation has ended and releases it.
    // A null operation (the request was refused at once), a connection that breaks meanwhile or a server
    // that does not answer in time throws, the message beginning with `what`; an operation given up on is
    // cancelled, so its callback never runs.
    void wait(const Lock& lock, pa_operation* operation, const QString& what) const;

    // Lock held, not on the connection's thread: sleeps until woken by signalWaiters() or until the
    // deadline, then returns; callers loop on their own condition. Throws when the connection broke or the
    // deadline has passed.
    void waitForSignal(const Lock& lock, const QString& what, Deadline deadline) const;

    // From callbacks: wakes every waiter.
    void signalWaiters() const;

    // Lock held, not on the connection's thread: starts a request that the server answers with success
    // or failure and waits for the answer; failure throws. `start(callback, userdata)` makes the
    // request (pa_context_set_default_sink(context(), name, callback, userdata), ...).
    template <typename Start>
    void request(const Lock& lock, Start start, const QString& what) const;

    // As request(), for a request answered with an index (loading a module); returns the index.
    template <typename Start>
    uint32_t requestIndex(const Lock& lock, Start start, const QString& what) const;

    // As request(), for a request answered with a list of Info records (sinks, sources, modules, or one
    // of them by name); `convert` turns each record into the returned value on the connection's thread.
    template <typename Info, typename Start, typename Convert>
    auto requestList(const Lock& lock, Start start, Convert convert, const QString& what) const;

    // Lock held: the error the server's last answer carried, as "<what>: <server's reason>".
    SoundServerError lastError(SoundServerErrorKind kind, const QString& what) const;

    // The server's events (facility and type, as pa_subscription_event_type_t, and the object's index),
    // and, once, the end of the connection (the server went away or broke it). Listeners run on the
    // connection's thread with the lock held: they must not wait. Adding and removing take the lock, and
    // adding waits for the server as request() does; after removeEventListener() returns the listener never
    // runs again.
    using EventListener = std::function<void(pa_subscription_event_type_t event, uint32_t index)>;
    using LostListener = std::function<void()>;
    int addEventListener(EventListener listener, LostListener lost = {});
    void removeEventListener(int id);

private:
    static void contextStateChanged(pa_context* context, void* userdata);
    static void alarmRang(
        pa_mainloop_api* api, pa_time_event* event, const struct timeval* time, void* userdata);
    // Lock held: sleeps until signalled or until the deadline; throws when the deadline has passed.
    void sleepUntilSignalled(Deadline deadline, const QString& what) const;
    static void eventArrived(
        pa_context* context, pa_subscription_event_type_t event, uint32_t index, void* userdata);
    void refuseOwnThread(const QString& what) const;

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    // Touched with the lock held only.
    struct Listener {
        EventListener event;
        LostListener lost;
    };
    std::map<int, Listener> m_listeners;
    int m_nextListenerId = 1;
    bool m_subscribed = false;
};

template <typename Start>
void PulseConnection::request(const Lock& lock, Start start, const QString& what) const
{
    struct Answer {
        const PulseConnection* connection;
        int success = 0;
    } answer {this};
    const auto answered = [](pa_context* context, int success, void* userdata) {
        const InCallback callback(context);
        auto* answer = static_cast<Answer*>(userdata);
        answer->success = success;
        answer->connection->signalWaiters();
    };
    wait(lock, start(+answered, &answer), what);
    if (!answer.success)
        throw lastError(SoundServerErrorKind::operationFailed, what);
}

template <typename Start>
uint32_t PulseConnection::requestIndex(const Lock& lock, Start start, const QString& what) const
{
    struct Answer {
        const PulseConnection* connection;
        uint32_t index = PA_INVALID_INDEX;
    } answer {this};
    const auto answered = [](pa_context* context, uint32_t index, void* userdata) {
        const InCallback callback(context);
        auto* answer = static_cast<Answer*>(userdata);
        answer->index = index;
        answer->connection->signalWaiters();
    };
    wait(lock, start(+answered, &answer), what);
    if (answer.index == PA_INVALID_INDEX)
        throw lastError(SoundServerErrorKind::operationFailed, what);
    return answer.index;
}

template <typename Info, typename Start, typename Convert>
auto PulseConnection::requestList(const Lock& lock, Start start, Convert convert, const QString& what) const
{
    using Value = std::invoke_result_t<Convert, const Info&>;
    struct Answer {
        const PulseConnection* connection;
        Convert* convert;
        QList<Value> values;
    } answer {this, &convert, {}};
    // A lookup by name that finds nothing ends with an error instead of records; that is an empty list.
    const auto answered = [](pa_context* context, const Info* info, int end, void* userdata) {
        const InCallback callback(context);
        auto* answer = static_cast<Answer*>(userdata);
        if (end)
            answer->connection->signalWaiters();
        else if (info)
            answer->values.append((*answer->convert)(*info));
    };
    wait(lock, start(+answered, &answer), what);
    return answer.values;
}

} // namespace tarnvik::platform
