/*
 * Hands out one X connection shared across threads, reopening it when $DISPLAY has changed or it
 * no longer answers a round trip.
 */
#include "Platform/X11/SharedX11Connection.h"

#include "Platform/X11/X11Connection.h"

#include <cstdlib>

namespace tarnvik::platform {

namespace {

// A round trip: the server is there and the connection is whole.
bool answers(const X11Connection& x11)
{
    // The reply is freed unread; all that matters is whether the connection has an error
    // afterwards.
    std::free(xcb_get_input_focus_reply(x11.get(), xcb_get_input_focus(x11.get()), nullptr));
    return !xcb_connection_has_error(x11.get());
}

} // namespace

std::shared_ptr<X11Connection> SharedX11Connection::get()
{
    auto kept = m_kept.lock();
    const QString displayName = qEnvironmentVariable("DISPLAY");
    if (kept->connection && kept->displayName == displayName && answers(*kept->connection))
        return kept->connection;
    // Resetting drops only this holder's reference; callers still holding the old connection keep
    // it.
    kept->connection.reset();
    kept->connection = X11Connection::open(displayName);
    kept->displayName = displayName;
    return kept->connection;
}

} // namespace tarnvik::platform
