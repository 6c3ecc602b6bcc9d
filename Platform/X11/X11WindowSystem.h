#pragma once

#include "Platform/WindowSystem/WindowSystem.h"

#include <xcb/xcb.h>

namespace tarnvik::platform {

// The window system layer over X11, on Qt's own connection to the X server: the EWMH hints of a
// window manager (_NET_WM_STATE sticky and above, _NET_WM_DESKTOP 0xFFFFFFFF for every desktop), the
// move function of the Motif window manager hints (_MOTIF_WM_HINTS, which Qt writes too and window
// managers still read), the SHAPE extension's input and bounding shapes, an active pointer grab, and the
// owner of _NET_WM_CM_S<screen> for compositing.
class X11WindowSystem final : public WindowSystem {
public:
    // Nothing when Qt does not run on X11.
    static std::shared_ptr<X11WindowSystem> make();

    void showOnAllDesktops(QWindow& window) override;
    // _NET_WM_DESKTOP becomes _NET_CURRENT_DESKTOP of the root window (no desktop asked for where no
    // window manager names one), and sticky and above leave _NET_WM_STATE.
    void showOnCurrentDesktop(QWindow& window) override;
    // The move function leaves or rejoins the hints' functions, keeping the others as Qt wrote them.
    void setMovable(QWindow& window, bool movable) override;
    void setInputTransparent(QWindow& window, bool transparent) override;
    void setVisibleRegion(QWindow& window, const std::optional<QRegion>& region) override;
    // An active pointer grab that reports the program's own windows as usual (owner events).
    void setPointerTaken(QWindow& window, bool taken) override;
    bool isCompositing() const override;

    // Sets the hints on the X window now: as properties, which a window manager reads when the window
    // is mapped, and, for a mapped window, as the requests to the window manager that EWMH asks for.
    static void applyDesktopHints(xcb_connection_t* connection, const QWindow& window);

private:
    explicit X11WindowSystem(xcb_connection_t* connection) : m_connection(connection) { }

    // Takes the desktop hints off again, in the same two ways as they go on.
    static void removeDesktopHints(xcb_connection_t* connection, const QWindow& window);
    void requireShape() const;

    xcb_connection_t* m_connection;
    // The window holding the pointer grab: giving back ungrabs only that, never a grab Qt holds for a
    // menu.
    xcb_window_t m_pointerHolder = XCB_NONE;
};

} // namespace tarnvik::platform
