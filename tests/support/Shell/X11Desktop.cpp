/*
 * Talks to the X server directly over xcb, beside Qt's own connection, to read what a window
 * manager reads (window properties, WM_HINTS, the input focus) and to send what it sends
 * (WM_DELETE_WINDOW). Each query names its property by string, interns it, sends one request and
 * blocks on the reply, and UniqueHandle frees that reply with std::free. A missing reply gives
 * nothing or XCB_NONE instead of an error.
 */
#include "tests/support/Shell/X11Desktop.h"

#include "tests/support/Media/TestPatternWindow.h"

#include <QGuiApplication>
#include <QTest>

#include <cstdlib>
#include <cstring>

namespace tarnvik::testing {

X11Desktop::X11Desktop() : m_connection(xcb_connect(nullptr, nullptr))
{
}

xcb_atom_t X11Desktop::intern(const char* name) const
{
    // The 0 for only_if_exists makes the server create the atom when the name is new, so a known
    // name always gets an atom.
    const util::UniqueHandle<xcb_intern_atom_reply_t, std::free> reply(
        xcb_intern_atom_reply(c(), xcb_intern_atom(c(), 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<quint32> X11Desktop::property(WId window, const char* name, quint32 index) const
{
    // The long_length of 32 counts 32-bit units, so at most 32 values come back; a higher index
    // finds nothing.
    const util::UniqueHandle<xcb_get_property_reply_t, std::free> reply(xcb_get_property_reply(c(),
        xcb_get_property(c(), 0, xcb_window_t(window), intern(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 32),
        nullptr));
    // The value length here is in bytes, so index 2 needs more than 8 bytes, that is, at least
    // three values.
    if (!reply || reply->format != 32 || quint32(xcb_get_property_value_length(reply.get())) <= index * 4)
        return std::nullopt;
    return static_cast<const quint32*>(xcb_get_property_value(reply.get()))[index];
}

std::optional<QString> X11Desktop::text(WId window, const char* name) const
{
    constexpr uint32_t longestText = 4096;
    // longestText / 4 turns bytes into the 32-bit units the request counts in, so a longer text
    // comes back cut to 4096 bytes.
    const util::UniqueHandle<xcb_get_property_reply_t, std::free> reply(xcb_get_property_reply(c(),
        xcb_get_property(
            c(), 0, xcb_window_t(window), intern(name), XCB_GET_PROPERTY_TYPE_ANY, 0, longestText / 4),
        nullptr));
    // Type NONE means the window has no such property; a format other than 8 is no byte text.
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return std::nullopt;
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

bool X11Desktop::wantsInput(WId window) const
{
    constexpr quint32 inputHint = 1;
    const std::optional<quint32> flags = property(window, "WM_HINTS");
    // WM_HINTS holds the flags first and the input field second. No hints, or flags without the
    // input bit, count as wanting input; otherwise the input field decides, and a missing field
    // counts as 1.
    return !flags || !(*flags & inputHint) || property(window, "WM_HINTS", 1).value_or(1) != 0;
}

WId X11Desktop::inputFocus() const
{
    const util::UniqueHandle<xcb_get_input_focus_reply_t, std::free> reply(
        xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    return reply ? WId(reply->focus) : WId(XCB_NONE);
}

bool X11Desktop::waitForKeyboardFocus(const QWindow& window) const
{
    // Both the server's focus and Qt's focus window must agree, within 10 seconds.
    return QTest::qWaitFor(
        [&] { return inputFocus() == window.winId() && QGuiApplication::focusWindow() == &window; }, 10'000);
}

void X11Desktop::closeAsWindowManager(const QWindow& window) const
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = intern("WM_PROTOCOLS");
    message.data.data32[0] = intern("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With no propagation and an empty event mask, the server delivers the event to the client
    // that created the window. The flush is needed because no reply is awaited that would push the
    // request out.
    xcb_send_event(c(), 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c());
}

bool pressKeys(const QStringList& keys)
{
    return xdotool(QStringList {QStringLiteral("key")} + keys);
}

} // namespace tarnvik::testing
