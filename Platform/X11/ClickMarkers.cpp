/*
 * Records left, middle and right button presses seen anywhere on the X screen through XInput 2 raw
 * events, and paints each one as a fading ring into captured frames. The constructor checks for
 * XInput 2 and subscribes the root window for raw presses. collectPresses empties the connection's
 * event queue and stores at most one click per call, at the pointer's current position. draw drops
 * clicks that have reached their lifetime and blends the rest into the frame. The click list is
 * shared by both calls, so a press shows only in draws that come after the collectPresses that
 * recorded it.
 */
#include "Platform/X11/ClickMarkers.h"

#include "Platform/Screen/ScreenCaptureError.h"

#include <algorithm>
#include <xcb/xinput.h>

namespace tarnvik::platform {

ClickMarkers::ClickMarkers(const X11Connection& connection) : m_connection(connection)
{
    xcb_connection_t* x11 = connection.get();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x11, &xcb_input_id);
    const auto version = X11Connection::ReplyHandle<xcb_input_xi_query_version_reply_t>(
        xcb_input_xi_query_version_reply(x11, xcb_input_xi_query_version(x11, 2, 0), nullptr));
    // A failed version query leaves a null reply, which counts as no XInput 2 just like a missing
    // or too old extension.
    if (!extension || !extension->present || !version || version->major_version < 2)
        throw ScreenCaptureError(ScreenCaptureErrorKind::unavailable,
            QStringLiteral("unavailable: the X server cannot report clicks to a capture (no XInput 2)"));
    // The major opcode is how collectPresses recognises this extension's generic events among all
    // others.
    m_inputOpcode = extension->major_opcode;

    // One 32-bit mask word follows the event mask header directly in memory, which is the layout
    // the select request reads; the header's length of 1 counts that word.
    struct {
        xcb_input_event_mask_t header;
        std::uint32_t mask;
    } selection {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    // Selecting on the root window for all master devices receives raw presses whatever window
    // lies under the pointer.
    connection.check(xcb_input_xi_select_events_checked(x11, connection.root(), 1, &selection.header),
        "listening for mouse clicks");
}

void ClickMarkers::collectPresses(std::int64_t nowUs)
{
    xcb_connection_t* x11 = m_connection.get();
    // Several presses between two calls collapse into one click, because only whether any press
    // arrived is kept.
    bool pressed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x11)) {
        // The top bit of response_type marks events sent by another client; masking it off treats
        // those events the same as the server's own.
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
            // Buttons 4 and up are wheels, not clicks.
            if (generic->extension == m_inputOpcode && generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS
                && raw->detail >= 1 && raw->detail <= 3)
                pressed = true;
        }
        // Each event from xcb_poll_for_event belongs to the caller, so every one is freed, whether
        // it matched or not.
        std::free(event);
    }
    if (!pressed)
        return;
    // The pointer is queried after the queue is drained, so the ring sits where the pointer is
    // now, not where the press happened.
    const auto pointer = X11Connection::ReplyHandle<xcb_query_pointer_reply_t>(
        xcb_query_pointer_reply(x11, xcb_query_pointer(x11, m_connection.root()), nullptr));
    // If the pointer query fails, the press is dropped.
    if (pointer)
        m_clicks.push_back({QPoint(pointer->root_x, pointer->root_y), nowUs});
}

void ClickMarkers::draw(PixelBuffer& frame, QPoint areaOrigin, std::int64_t frameTimeUs)
{
    // A click leaves the list once its age reaches lifetimeUs; for example, a click at 1,000,000
    // µs is gone for a frame at 1,400,000 µs.
    std::erase_if(
        m_clicks, [frameTimeUs](const Click& click) { return frameTimeUs - click.timeUs >= lifetimeUs; });
    for (const Click& click : m_clicks) {
        // Age runs from 0 to just under 1 across the lifetime; a frame timed before its click
        // counts as age 0.
        const double age = double(std::max<std::int64_t>(0, frameTimeUs - click.timeUs)) / lifetimeUs;
        // For example, at 200,000 of 400,000 µs the age is 0.5, so the opacity is 255 × 0.75,
        // which truncates to 191.
        const auto opacity = std::uint32_t(255 * (1 - age * age)); // fades late, so a click stays clear
        const QPoint centre = click.position - areaOrigin;
        // The ring's bounding square is clipped to the frame; a ring wholly off the frame gives an
        // empty range and draws nothing.
        const int top = std::max(0, centre.y() - outerRadius);
        const int bottom = std::min(frame.height() - 1, centre.y() + outerRadius);
        const int left = std::max(0, centre.x() - outerRadius);
        const int right = std::min(frame.width() - 1, centre.x() + outerRadius);
        // The code treats the first three bytes of each 4-byte pixel as blue, green and red, so
        // the ring colour is laid out in that order; the fourth byte is never written.
        const std::uint32_t ring[3] = {std::uint32_t(ringColor.blue()), std::uint32_t(ringColor.green()),
            std::uint32_t(ringColor.red())};
        for (int y = top; y <= bottom; ++y) {
            std::uint8_t* row = frame.row(y);
            for (int x = left; x <= right; ++x) {
                const int dx = x - centre.x();
                const int dy = y - centre.y();
                const int distanceSquared = dx * dx + dy * dy;
                // Only pixels whose squared distance lies between 169 and 400 inclusive are
                // painted; for example, dx=15 and dy=0 gives 225, which is inside the ring.
                if (distanceSquared > outerRadius * outerRadius
                    || distanceSquared < innerRadius * innerRadius)
                    continue;
                std::uint8_t* pixel = row + x * 4;
                // This is a rounded blend: ring × opacity plus pixel × (255 − opacity), divided by
                // 255, with +127 rounding to nearest. At opacity 255 the pixel takes the ring
                // colour exactly.
                for (int channel = 0; channel < 3; ++channel)
                    pixel[channel] = std::uint8_t(
                        (ring[channel] * opacity + pixel[channel] * (255 - opacity) + 127) / 255);
            }
        }
    }
}

} // namespace tarnvik::platform
