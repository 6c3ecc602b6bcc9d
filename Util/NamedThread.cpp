/*
 * Starts a jthread that names itself and then runs its body. Stopping and joining happen in the
 * destructor and in move assignment, both through waitForEnd.
 */
#include "Util/NamedThread.h"

#include <pthread.h>

namespace tarnvik::util {

// The plain body is wrapped into the stop-token form and ignores the token.
NamedThread::NamedThread(const char* name, std::function<void()> body)
    : NamedThread(name, [body = std::move(body)](std::stop_token) { body(); })
{
}

NamedThread::NamedThread(const char* name, std::function<void(std::stop_token)> body)
    : m_thread([name, body = std::move(body)](std::stop_token stop) {
          // The name is set from inside the new thread, on itself, before the body starts.
          pthread_setname_np(pthread_self(), name);
          body(std::move(stop));
      })
{
}

NamedThread& NamedThread::operator=(NamedThread&& other) noexcept
{
    requestStop();
    waitForEnd();
    m_thread = std::move(other.m_thread);
    return *this;
}

NamedThread::~NamedThread()
{
    requestStop();
    waitForEnd();
}

void NamedThread::waitForEnd()
{
    if (!m_thread.joinable())
        return;
    // Joining the calling thread itself would throw, so a thread that ends its own owner is
    // detached instead.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

} // namespace tarnvik::util
