/*
 * Overlays the X server's current cursor image onto captured frames through XFixes. request sends
 * the cursor image query without waiting, and draw collects that reply. Each request is therefore
 * used by at most one draw, and a draw without a prior request paints nothing. The pending cookie
 * and the requested flag are the state the two calls share.
 */
#include "Platform/X11/CursorOverlay.h"

#include "Platform/Screen/ScreenCaptureError.h"

#include <algorithm>

namespace tarnvik::platform {

CursorOverlay::CursorOverlay(const X11Connection& connection) : m_connection(connection)
{
    // Cursor images need XFixes 4 and the version must be announced before any other request.
    const auto version =
        X11Connection::ReplyHandle<xcb_xfixes_query_version_reply_t>(xcb_xfixes_query_version_reply(
            connection.get(), xcb_xfixes_query_version(connection.get(), 4, 0), nullptr));
    // A null reply counts as unavailable, as does a major version below 4.
    if (!version || version->major_version < 4)
        throw ScreenCaptureError(ScreenCaptureErrorKind::unavailable,
            QStringLiteral("unavailable: the X server cannot show its cursor to a capture (no XFixes 4)"));
}

void CursorOverlay::request()
{
    m_cookie = xcb_xfixes_get_cursor_image(m_connection.get());
    m_isRequested = true;
}

void CursorOverlay::draw(PixelBuffer& frame, QPoint areaOrigin)
{
    if (!m_isRequested)
        return;
    // The flag is cleared before the reply is read, so a failed reply is never waited on a second
    // time.
    m_isRequested = false;
    const auto cursor = X11Connection::ReplyHandle<xcb_xfixes_get_cursor_image_reply_t>(
        xcb_xfixes_get_cursor_image_reply(m_connection.get(), m_cookie, nullptr));
    if (!cursor)
        return; // no cursor this frame; the next one asks again
    const std::uint32_t* image = xcb_xfixes_get_cursor_image_cursor_image(cursor.get());
    // The image's top-left on the frame is the cursor position minus its hot spot and the frame's
    // origin; for example, a cursor at (100,50) with hot spot (4,4) and origin (80,40) lands at
    // (16,6).
    const int left = cursor->x - cursor->xhot - areaOrigin.x();
    const int top = cursor->y - cursor->yhot - areaOrigin.y();
    // Rows and columns are clipped to the frame's bounds; a cursor wholly outside the frame yields
    // an empty range.
    const int firstRow = std::max(0, -top);
    const int lastRow = std::min<int>(cursor->height, frame.height() - top);
    const int firstColumn = std::max(0, -left);
    const int lastColumn = std::min<int>(cursor->width, frame.width() - left);
    for (int row = firstRow; row < lastRow; ++row) {
        // Each frame pixel is handled as one 32-bit word; the cursor's channels are blended byte
        // by byte into its low three bytes.
        auto* target = reinterpret_cast<std::uint32_t*>(frame.row(top + row)) + left;
        const std::uint32_t* source = image + std::size_t(row) * cursor->width;
        for (int column = firstColumn; column < lastColumn; ++column) {
            // XFixes cursor pixels are ARGB with the colour premultiplied by alpha.
            const std::uint32_t pixel = source[column];
            const std::uint32_t alpha = pixel >> 24;
            // Fully transparent cursor pixels leave the frame pixel as it was.
            if (alpha == 0)
                continue;
            std::uint32_t& out = target[column];
            std::uint32_t blended = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t over = (pixel >> shift) & 0xff;
                const std::uint32_t under = (out >> shift) & 0xff;
                // This is a premultiplied "over" blend: the cursor channel plus the frame channel
                // scaled by (255 − alpha)/255, rounded and capped at 255. The frame pixel's top
                // byte ends up 0.
                blended |= std::min<std::uint32_t>(255, over + (under * (255 - alpha) + 127) / 255) << shift;
            }
            out = blended;
        }
    }
}

} // namespace tarnvik::platform
