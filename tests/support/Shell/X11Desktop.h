#pragma once

#include "Util/UniqueHandle.h"

#include <QString>
#include <QStringList>
#include <QWindow>

#include <optional>
#include <xcb/xcb.h>

namespace tarnvik::testing {

// The test's X server as a window manager and the keyboard see the program's windows, for window tests
// on the xcb platform: focus, keys and closing as a user meets them, which the offscreen platform cannot
// show (it gives every window the focus). A test that uses it says X11 in tarnvik_add_test
// (tests/CMakeLists.txt): its main runs Qt on an X server of the test's own, so keys and clicks reach
// no other test's windows.
class X11Desktop {
public:
    // Connects to $DISPLAY.
    X11Desktop();

    // The first 32-bit value of a window's property (the index-th); nothing when it has none.
    std::optional<quint32> property(WId window, const char* name, quint32 index = 0) const;
    // A window's text property ("WM_NAME", "_NET_WM_NAME") read as UTF-8; nothing when it has none.
    std::optional<QString> text(WId window, const char* name) const;
    // Whether a window manager may give the window the keyboard focus (ICCCM WM_HINTS input).
    bool wantsInput(WId window) const;
    // The window that has the keyboard focus.
    WId inputFocus() const;
    // Waits until the window has the keyboard focus, as the X server and Qt see it.
    bool waitForKeyboardFocus(const QWindow& window) const;
    // Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
    void closeAsWindowManager(const QWindow& window) const;

private:
    xcb_connection_t* c() const { return m_connection.get(); }
    xcb_atom_t intern(const char* name) const;

    util::UniqueHandle<xcb_connection_t, xcb_disconnect> m_connection;
};

// Presses and releases each key (X keysym names: "Escape", "Return", "ctrl+w") on the X server's
// keyboard, as a person types: it goes to the window with the keyboard focus. False when it failed.
bool pressKeys(const QStringList& keys);

} // namespace tarnvik::testing
