/*
 * Keeps one shared state per cancellation, seen by every copy: a flag, a handle counter and the
 * pending handlers. cancel() sets the flag once and runs the handlers, onCancel() either stores a
 * handler or runs it at once, and removeHandler() drops one by its handle.
 */
#include "Api/Core/Cancellation.h"

#include <QMap>

namespace tarnvik::api {

struct Cancellation::State {
    bool cancelled = false;
    int nextHandle = 1;
    QMap<int, std::function<void()>> handlers;
};

Cancellation::Cancellation() : m_state(std::make_shared<State>())
{
}

void Cancellation::cancel() const
{
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    // The map is emptied before any handler runs. A handler that calls onCancel meets the flag
    // already set, so its handler runs at once instead of joining the map.
    const QMap<int, std::function<void()>> handlers = std::exchange(m_state->handlers, {});
    for (const std::function<void()>& handler : handlers)
        handler();
}

bool Cancellation::isCancelled() const
{
    return m_state->cancelled;
}

void Cancellation::check() const
{
    if (isCancelled())
        throw CancellationError();
}

int Cancellation::onCancel(std::function<void()> handler) const
{
    if (m_state->cancelled) {
        handler();
        // Stored handlers are numbered from 1, so handle 0 never names one, and removing it does
        // nothing.
        return 0;
    }
    const int handle = m_state->nextHandle++;
    m_state->handlers.insert(handle, std::move(handler));
    return handle;
}

void Cancellation::removeHandler(int handle) const
{
    m_state->handlers.remove(handle);
}

CancellationError::CancellationError() : util::Error(QStringLiteral("The operation was cancelled."))
{
}

} // namespace tarnvik::api
