/*
 * Puts a wait in front of a real write. Every write that write() hands out holds the shared State,
 * so a blocked writer keeps it alive after the StalledDisk is gone. writes() counts arrivals under
 * the mutex. letGo(), which the destructor also calls, sets the flag and wakes every waiter.
 */
#include "tests/support/StalledDisk.h"

#include <condition_variable>
#include <mutex>

namespace tarnvik::testing {

struct StalledDisk::State {
    Write then;
    std::chrono::milliseconds answersAfter {0};
    std::mutex mutex; // guards the two below
    std::condition_variable changed;
    bool isLetGo = false;
    int writes = 0;
};

StalledDisk::StalledDisk(Write then, std::chrono::milliseconds answersAfter)
    : m_state(std::make_shared<State>())
{
    m_state->then = std::move(then);
    m_state->answersAfter = answersAfter;
}

StalledDisk::~StalledDisk()
{
    letGo();
}

StalledDisk::Write StalledDisk::write() const
{
    return [state = m_state](const QString& path, const QByteArray& bytes) {
        {
            std::unique_lock lock(state->mutex);
            ++state->writes;
            // Returns at once when already let go, and otherwise after answersAfter. The predicate
            // guards against spurious wakeups.
            state->changed.wait_for(lock, state->answersAfter, [&] { return state->isLetGo; });
        }
        // The lock is released first, so the real writes of several threads can run together.
        state->then(path, bytes);
    };
}

int StalledDisk::writes() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->writes;
}

void StalledDisk::letGo()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->isLetGo = true;
    }
    // Notifying after the lock is released spares the woken writers from blocking on it again.
    m_state->changed.notify_all();
}

} // namespace tarnvik::testing
