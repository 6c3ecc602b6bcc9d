#pragma once

#include "Util/UniqueHandle.h"

#include <QString>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace tarnvik::platform {

// A connection to an X server, with its default screen. xcb connections may be used from any thread;
// each capture input keeps its own so that its events stay its own.
class X11Connection {
public:
    // The X display named as $DISPLAY names one (":1"); empty: $DISPLAY's. Throws ScreenCaptureError:
    // unavailable when no X display is named, connectionFailed when it cannot be reached.
    static std::shared_ptr<X11Connection> open(const QString& displayName = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    const xcb_screen_t& screen() const { return *m_screen; }
    xcb_window_t root() const { return m_screen->root; }

    // Whether the server has the extension, by its protocol name ("MIT-SHM").
    bool hasExtension(const char* name) const;
    // Throws ScreenCaptureError(connectionFailed) when the connection broke.
    void checkConnection() const;

    template <typename Reply>
    using ReplyHandle = util::UniqueHandle<Reply, std::free>;

    // Takes a reply and its error: throws ScreenCaptureError(requestFailed) naming `what` when the
    // server refused the request or the connection broke.
    template <typename Reply>
    ReplyHandle<Reply> checked(Reply* reply, xcb_generic_error_t* error, const char* what) const
    {
        ReplyHandle<Reply> owned(reply);
        throwIfFailed(error, what, reply != nullptr);
        return owned;
    }

    // Throws for a checked request without a reply that the server refused.
    void check(xcb_void_cookie_t cookie, const char* what) const;

private:
    X11Connection(xcb_connection_t* connection, const xcb_screen_t* screen);
    void throwIfFailed(xcb_generic_error_t* error, const char* what, bool hasReply) const;

    xcb_connection_t* m_connection;
    const xcb_screen_t* m_screen;
};

} // namespace tarnvik::platform
