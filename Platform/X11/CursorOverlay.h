#pragma once

#include "Platform/Media/PixelBuffer.h"
#include "Platform/X11/X11Connection.h"

#include <QPoint>

#include <xcb/xfixes.h>

namespace tarnvik::platform {

// Draws the mouse cursor into frames, as the X server shows it (XFixes cursor image). Used by the
// capture thread only.
class CursorOverlay {
public:
    // Throws ScreenCaptureError(unavailable) when the server has no XFixes.
    explicit CursorOverlay(const X11Connection& connection);

    // Asks for the cursor now, so that the answer travels while the frame is grabbed.
    void request();
    // Blends the requested cursor over the frame, whose top-left pixel is `areaOrigin` of the screen.
    void draw(PixelBuffer& frame, QPoint areaOrigin);

private:
    const X11Connection& m_connection;
    xcb_xfixes_get_cursor_image_cookie_t m_cookie {};
    bool m_isRequested = false;
};

} // namespace tarnvik::platform
