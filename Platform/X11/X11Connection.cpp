/*
 * Opens an xcb connection to the named X server, or to $DISPLAY's, picks the screen that the
 * display name selects, and wraps both in an X11Connection that disconnects when destroyed. Every
 * failure check ends in throwIfFailed. check() feeds it the result of xcb_request_check for
 * requests without a reply, and the header's checked() feeds it a reply and its error. A server
 * error, a missing reply or a broken connection each end as a ScreenCaptureError.
 */
#include "Platform/X11/X11Connection.h"

#include "Platform/Screen/ScreenCaptureError.h"

#include <cstring>

namespace tarnvik::platform {

std::shared_ptr<X11Connection> X11Connection::open(const QString& displayName)
{
    const QString name = displayName.isEmpty() ? qEnvironmentVariable("DISPLAY") : displayName;
    if (name.isEmpty())
        throw ScreenCaptureError(ScreenCaptureErrorKind::unavailable,
            QStringLiteral("screen capture needs an X11 display, and DISPLAY is not set"));
    int screenNumber = 0;
    // xcb_connect hands back a connection object even when it fails, so failure is read with
    // xcb_connection_has_error, and that object still has to be disconnected before throwing.
    xcb_connection_t* connection = xcb_connect(name.toLocal8Bit().constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        throw ScreenCaptureError(ScreenCaptureErrorKind::connectionFailed,
            QStringLiteral("the X display %1 cannot be reached").arg(name));
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen number parsed from the name, so ":0.1" gives the second root; if the
    // server lists fewer screens, rem reaches 0 and the check below throws.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        throw ScreenCaptureError(
            ScreenCaptureErrorKind::connectionFailed, QStringLiteral("the X display has no screen"));
    }
    // make_shared cannot reach the private constructor. The screen points into the setup data,
    // which lives as long as the connection does.
    return std::shared_ptr<X11Connection>(new X11Connection(connection, screens.data));
}

X11Connection::X11Connection(xcb_connection_t* connection, const xcb_screen_t* screen)
    : m_connection(connection), m_screen(screen)
{
}

X11Connection::~X11Connection()
{
    xcb_disconnect(m_connection);
}

bool X11Connection::hasExtension(const char* name) const
{
    const auto reply = ReplyHandle<xcb_query_extension_reply_t>(xcb_query_extension_reply(
        m_connection, xcb_query_extension(m_connection, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply && reply->present;
}

void X11Connection::checkConnection() const
{
    if (const int error = xcb_connection_has_error(m_connection))
        throw ScreenCaptureError(ScreenCaptureErrorKind::connectionFailed,
            QStringLiteral("the connection to the X server broke (xcb error %1)").arg(error));
}

void X11Connection::check(xcb_void_cookie_t cookie, const char* what) const
{
    throwIfFailed(xcb_request_check(m_connection, cookie), what, true);
}

void X11Connection::throwIfFailed(xcb_generic_error_t* error, const char* what, bool hasReply) const
{
    if (error) {
        const int code = error->error_code;
        // xcb allocates errors with malloc, so they are freed with free(); the code is copied out
        // first for the message.
        std::free(error);
        throw ScreenCaptureError(ScreenCaptureErrorKind::requestFailed,
            QStringLiteral("%1: the X server answered with error %2").arg(QString::fromUtf8(what)).arg(code));
    }
    // No error and no reply is what a broken connection gives, so checkConnection throws
    // connectionFailed in that case; only otherwise is it reported as requestFailed.
    if (!hasReply) {
        checkConnection();
        throw ScreenCaptureError(ScreenCaptureErrorKind::requestFailed,
            QStringLiteral("%1: the X server gave no answer").arg(QString::fromUtf8(what)));
    }
}

} // namespace tarnvik::platform
