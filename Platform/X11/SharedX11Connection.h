#pragma once

#include "Util/Guarded.h"

#include <QString>

#include <memory>

namespace tarnvik::platform {

class X11Connection;

// One connection to the X server $DISPLAY names, kept for the questions the program asks again and again
// (is there an X server, which displays has it) instead of a new connection for each. Each use checks
// with a round trip that the server still answers; a connection that broke, or a $DISPLAY that names
// another server now, is replaced, so a server that comes or goes is seen. Capture inputs keep
// connections of their own, so that their events stay theirs. Any thread; the kept connection is
// guarded by its own mutex.
class SharedX11Connection {
public:
    // The kept connection, answering. Throws ScreenCaptureError as X11Connection::open does when no X
    // server can be reached.
    std::shared_ptr<X11Connection> get();

private:
    struct Kept {
        QString displayName;
        std::shared_ptr<X11Connection> connection;
    };
    util::Guarded<Kept> m_kept;
};

} // namespace tarnvik::platform
