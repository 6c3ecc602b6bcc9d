#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>

namespace tarnvik::util {

// A value shared between threads, reachable only while its mutex is held:
//   Guarded<State> state;
//   state.lock()->isRecording = true;
// Functions that need the lock held take `Guarded<T>::Locked&`, so the rule shows in the signature.
template <typename T>
class Guarded {
public:
    class Locked {
    public:
        T* operator->() { return m_value; }
        T& operator*() { return *m_value; }

        // Gives the mutex up until `condition` is notified and `ready(value)` holds, then has it again.
        template <typename Predicate>
        void wait(std::condition_variable& condition, Predicate ready)
        {
            condition.wait(m_lock, [this, &ready] { return ready(std::as_const(*m_value)); });
        }

    private:
        friend class Guarded;
        Locked(std::mutex& mutex, T& value) : m_lock(mutex), m_value(&value) { }

        std::unique_lock<std::mutex> m_lock;
        T* m_value;
    };

    template <typename... Args>
    explicit Guarded(Args&&... args) : m_value(std::forward<Args>(args)...)
    {
    }

    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    Locked lock() { return Locked(m_mutex, m_value); }

private:
    std::mutex m_mutex;
    T m_value;
};

} // namespace tarnvik::util
