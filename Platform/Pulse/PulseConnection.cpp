/*
 * Owns a libpulse threaded mainloop and its context: it connects them in the constructor and tears
 * them down in the destructor, and it gives callers a scoped Lock over the mainloop. Waits for the
 * server go through wait(), waitForSignal() and sleepUntilSignalled(). These release the lock
 * while asleep and wake either when a callback calls signalWaiters() or when an alarm set on the
 * connection's own loop rings at the deadline. State changes and subscription events arrive on the
 * event thread and are handed to the listeners in m_listeners, which is touched only with the lock
 * held. Under ThreadSanitizer, lockTaken() and lockGiven() announce each handover of that lock.
 */
#include "Platform/Pulse/PulseConnection.h"

#include "Util/UniqueHandle.h"

#include <mutex>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>

#if defined(__SANITIZE_THREAD__)
// The context's address names the mainloop lock in these annotations, so each acquire and release
// refers to the same object.
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace tarnvik::platform {

namespace {

// The connection's lock changed hands, as ThreadSanitizer is told (see PulseConnection::InCallback).
void lockTaken([[maybe_unused]] const pa_context* context)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<pa_context*>(context));
#endif
}

// Called just before the lock is dropped, pairing with lockTaken() so the sanitizer orders writes
// made under the lock before the next holder's reads.
void lockGiven([[maybe_unused]] const pa_context* context)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<pa_context*>(context));
#endif
}

// Given to the server as the client's name and application id when the context is created in the
// constructor.
const char* const applicationName = "Tarnvik Desktop";
const char* const applicationId = "com.tarnvik.desktop";

// Reads the context's last error code, so it describes whichever call on the context failed most
// recently.
QString serverReason(pa_context* context)
{
    return QString::fromUtf8(pa_strerror(pa_context_errno(context)));
}

} // namespace

// The weak pointer keeps no connection alive: once the last holder drops it, lock() yields null
// and a fresh connection is made. A living one is checked under its own mainloop lock, because
// isConnected() requires it. A broken one is left to its remaining holders and replaced. The
// static mutex serialises callers, so two threads never build two shared connections at once.
std::shared_ptr<PulseConnection> PulseConnection::shared()
{
    static std::mutex mutex; // guards `current`
    static std::weak_ptr<PulseConnection> current;
    const std::lock_guard guard(mutex);
    if (std::shared_ptr<PulseConnection> connection = current.lock()) {
        const Lock lock = connection->lock();
        if (connection->isConnected())
            return connection;
    }
    // Built while `mutex` is held, so other callers of shared() wait through the connect, up to
    // answerTimeout.
    auto connection = std::make_shared<PulseConnection>(QStringLiteral("com.tarnvik.desktop.sound-server"));
    current = connection;
    return connection;
}

PulseConnection::PulseConnection(const QString& threadName)
{
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop)
        throw SoundServerError(SoundServerErrorKind::connectionFailed,
            QStringLiteral("connecting to the sound server: out of memory"));
    pa_threaded_mainloop_set_name(m_mainloop, threadName.toUtf8().constData());

    const util::UniqueHandle<pa_proplist, pa_proplist_free> properties(pa_proplist_new());
    pa_proplist_sets(properties.get(), PA_PROP_APPLICATION_NAME, applicationName);
    pa_proplist_sets(properties.get(), PA_PROP_APPLICATION_ID, applicationId);
    m_context = pa_context_new_with_proplist(
        pa_threaded_mainloop_get_api(m_mainloop), applicationName, properties.get());
    // Only the mainloop exists yet, so only it is freed before throwing.
    if (!m_context) {
        pa_threaded_mainloop_free(m_mainloop);
        throw SoundServerError(SoundServerErrorKind::connectionFailed,
            QStringLiteral("connecting to the sound server: out of memory"));
    }
    // Set before connecting so that every state change, the first ones included, wakes the wait
    // loop below.
    pa_context_set_state_callback(m_context, &PulseConnection::contextStateChanged, this);

    try {
        // PA_CONTEXT_NOAUTOSPAWN: when no server runs, connecting fails instead of starting one.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            throw lastError(
                SoundServerErrorKind::connectionFailed, QStringLiteral("connecting to the sound server"));
        if (pa_threaded_mainloop_start(m_mainloop) < 0)
            throw SoundServerError(SoundServerErrorKind::connectionFailed,
                QStringLiteral("connecting to the sound server: its event thread did not start"));
        // The deadline is fixed once, before the loop, so several wake-ups that each find the
        // context still connecting cannot stretch the wait past answerTimeout.
        const Deadline connected = deadline();
        // The event thread already runs, so the state is read only with its lock held;
        // sleepUntilSignalled() releases it while asleep.
        const Lock lock = this->lock();
        while (pa_context_get_state(m_context) != PA_CONTEXT_READY) {
            // FAILED or TERMINATED ends the wait at once with the server's reason instead of
            // sleeping until the deadline.
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
                throw lastError(
                    SoundServerErrorKind::connectionFailed, QStringLiteral("connecting to the sound server"));
            sleepUntilSignalled(connected, QStringLiteral("connecting to the sound server"));
        }
    } catch (...) {
        // A throw from inside the try block has already destroyed `lock` by the time this handler
        // runs, so the event thread is free to be stopped. It is stopped before the context is
        // disconnected and released, so no callback runs on a context being dismantled.
        pa_threaded_mainloop_stop(m_mainloop);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        pa_threaded_mainloop_free(m_mainloop);
        throw;
    }
}

// Callbacks are cleared under the lock before disconnecting, so the state change caused by our own
// disconnect never reaches the lost listeners. The lock is dropped before the thread is stopped,
// and the mainloop is freed last.
PulseConnection::~PulseConnection()
{
    {
        const Lock lock = this->lock();
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_threaded_mainloop_stop(m_mainloop);
    pa_threaded_mainloop_free(m_mainloop);
}

// On the connection's own thread, libpulse already holds the lock for the running callback, so
// m_mainloop stays null and both constructor and destructor do nothing. On any other thread it
// locks here and unlocks in the destructor.
PulseConnection::Lock::Lock(pa_threaded_mainloop* mainloop, const pa_context* context)
    : m_mainloop(pa_threaded_mainloop_in_thread(mainloop) ? nullptr : mainloop), m_context(context)
{
    if (m_mainloop) {
        pa_threaded_mainloop_lock(m_mainloop);
        lockTaken(m_context);
    }
}

// The moved-from Lock gets a null mainloop, so only the new one unlocks; this is what lets lock()
// return a Lock by value.
PulseConnection::Lock::Lock(Lock&& other) noexcept
    : m_mainloop(std::exchange(other.m_mainloop, nullptr)), m_context(other.m_context)
{
}

PulseConnection::Lock::~Lock()
{
    if (m_mainloop) {
        lockGiven(m_context);
        pa_threaded_mainloop_unlock(m_mainloop);
    }
}

PulseConnection::InCallback::InCallback(const pa_context* context) : m_context(context)
{
    lockTaken(m_context);
}

PulseConnection::InCallback::~InCallback()
{
    lockGiven(m_context);
}

PulseConnection::Lock PulseConnection::lock() const
{
    return Lock(m_mainloop, m_context);
}

// Only READY counts; the states before it and the failed ones do not.
bool PulseConnection::isConnected() const
{
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

// Ownership of the operation is taken at once, so it is unreferenced on every way out. If a wait
// throws (timeout, broken connection, own thread), the operation is cancelled, so its callback
// cannot write to an answer on the unwinding stack. A CANCELLED state after the loop is reported
// as a connection failure with the server's last reason.
void PulseConnection::wait(const Lock& lock, pa_operation* operation, const QString& what) const
{
    if (!operation)
        throw lastError(SoundServerErrorKind::operationFailed, what);
    const util::UniqueHandle<pa_operation, pa_operation_unref> owned(operation);
    const Deadline answered = deadline();
    try {
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            waitForSignal(lock, what, answered);
    } catch (...) {
        // Its callback would write to the waiter's answer, which is gone once we throw.
        pa_operation_cancel(operation);
        throw;
    }
    if (pa_operation_get_state(operation) == PA_OPERATION_CANCELLED)
        throw lastError(SoundServerErrorKind::connectionFailed, what);
}

// The event thread is refused first, since no wake-up could come there; a dropped connection then
// fails at once instead of sleeping until the deadline.
void PulseConnection::waitForSignal(const Lock&, const QString& what, Deadline deadline) const
{
    refuseOwnThread(what);
    if (!isConnected())
        throw lastError(SoundServerErrorKind::connectionFailed, what);
    sleepUntilSignalled(deadline, what);
}

// Example: with the deadline 3000 ms away and 1200 ms already spent, remaining is 1 800 000 µs and
// the alarm is set at pa_rtclock_now() + 1 800 000. Once nothing is left, it throws notResponding,
// quoting answerTimeout as 3 s (3000 / 1000.0).
void PulseConnection::sleepUntilSignalled(Deadline deadline, const QString& what) const
{
    const auto remaining =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (remaining.count() <= 0)
        throw SoundServerError(SoundServerErrorKind::notResponding,
            what
                + QStringLiteral(": the sound server did not answer within %1 s")
                      .arg(answerTimeout.count() / 1000.0));
    // An alarm on the connection's own loop wakes us at the deadline if nothing else does.
    pa_time_event* alarm = pa_context_rttime_new(m_context, pa_rtclock_now() + pa_usec_t(remaining.count()),
        &PulseConnection::alarmRang, const_cast<PulseConnection*>(this));
    // pa_threaded_mainloop_wait releases the lock while asleep and takes it back before returning,
    // hence the sanitizer handover on both sides.
    lockGiven(m_context);
    pa_threaded_mainloop_wait(m_mainloop);
    lockTaken(m_context);
    // The alarm is freed whether it rang or another signal came first, so each sleep leaves no
    // timer behind; when none could be made (null), only a signal ends the sleep.
    if (alarm)
        pa_threaded_mainloop_get_api(m_mainloop)->time_free(alarm);
}

// Waking every waiter is harmless: each loops on its own condition and checks its own deadline on
// the next sleep.
void PulseConnection::alarmRang(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata)
{
    // The connection's fields were set before its thread started.
    const auto* self = static_cast<const PulseConnection*>(userdata);
    const InCallback callback(self->m_context);
    self->signalWaiters();
}

void PulseConnection::signalWaiters() const
{
    // With 0, signalling does not wait for a waiter to accept, so callbacks never block here.
    pa_threaded_mainloop_signal(m_mainloop, 0);
}

SoundServerError PulseConnection::lastError(SoundServerErrorKind kind, const QString& what) const
{
    return SoundServerError(kind, what + QStringLiteral(": ") + serverReason(m_context));
}

void PulseConnection::refuseOwnThread(const QString& what) const
{
    // Waiting here would sleep on the very thread that has to wake us.
    if (pa_threaded_mainloop_in_thread(m_mainloop))
        throw SoundServerError(SoundServerErrorKind::operationFailed,
            what + QStringLiteral(": cannot wait for the sound server on its own event thread"));
}

// The subscribe callback is installed before the subscribe request is sent. If the request throws,
// m_subscribed stays false and the next call tries again. The listener is stored only after
// success, so a failed call uses no id. Ids start at 1 and only grow, so a removed id is not
// handed out again.
int PulseConnection::addEventListener(EventListener listener, LostListener lost)
{
    const Lock lock = this->lock();
    if (!m_subscribed) {
        // Subscribed on first need only: the play-through's connections never hear of the server's events.
        pa_context_set_subscribe_callback(m_context, &PulseConnection::eventArrived, this);
        const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE
            | PA_SUBSCRIPTION_MASK_MODULE | PA_SUBSCRIPTION_MASK_SERVER);
        request(
            lock,
            [&](auto answered, void* answer) {
                return pa_context_subscribe(m_context, mask, answered, answer);
            },
            QStringLiteral("following the sound server's devices"));
        m_subscribed = true;
    }
    const int id = m_nextListenerId++;
    m_listeners.emplace(id, Listener {std::move(listener), std::move(lost)});
    return id;
}

// Erasing under the lock means a callback on the event thread has either finished with the
// listener or will never reach it.
void PulseConnection::removeEventListener(int id)
{
    const Lock lock = this->lock();
    m_listeners.erase(id);
}

// Every state change wakes waiters, since the constructor's loop and waitForSignal() re-check the
// state themselves; only FAILED and TERMINATED go on to the lost listeners.
void PulseConnection::contextStateChanged(pa_context* context, void* userdata)
{
    const InCallback callback(context);
    auto* self = static_cast<PulseConnection*>(userdata);
    self->signalWaiters();
    // Our own disconnect comes without this callback (the destructor removes it first).
    const pa_context_state_t state = pa_context_get_state(context);
    if (state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED)
        return;
    for (const auto& [id, listener] : self->m_listeners) {
        if (listener.lost)
            listener.lost();
    }
}

// Each event goes to every listener in ascending id order, the order std::map keeps.
void PulseConnection::eventArrived(
    pa_context* context, pa_subscription_event_type_t event, uint32_t index, void* userdata)
{
    const InCallback callback(context);
    auto* self = static_cast<PulseConnection*>(userdata);
    for (const auto& [id, listener] : self->m_listeners)
        listener.event(event, index);
}

} // namespace tarnvik::platform
