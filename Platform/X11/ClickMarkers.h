#pragma once

#include "Platform/Media/PixelBuffer.h"
#include "Platform/X11/X11Connection.h"

#include <QColor>
#include <QPoint>

#include <cstdint>
#include <vector>

namespace tarnvik::platform {

// Marks mouse clicks in frames: every press of the left, middle or right button anywhere on the screen
// (XInput 2 raw events, so clicks into other programs count too) shows as a ring around the pointer
// that fades out. Used by the capture thread only.
class ClickMarkers {
public:
    static constexpr QColor ringColor {255, 40, 200};
    static constexpr int outerRadius = 20;
    static constexpr int innerRadius = 13;
    static constexpr std::int64_t lifetimeUs = 400'000;

    // Listens for button presses on the connection's screen. Throws ScreenCaptureError(unavailable)
    // when the server has no XInput 2.
    explicit ClickMarkers(const X11Connection& connection);

    // Takes the presses that arrived since the last call, at the pointer's position now.
    void collectPresses(std::int64_t nowUs);
    // Draws the rings still alive at the frame's time; the frame's top-left pixel is `areaOrigin`.
    void draw(PixelBuffer& frame, QPoint areaOrigin, std::int64_t frameTimeUs);

private:
    struct Click {
        QPoint position; // on the screen
        std::int64_t timeUs;
    };

    const X11Connection& m_connection;
    std::uint8_t m_inputOpcode = 0;
    std::vector<Click> m_clicks;
};

} // namespace tarnvik::platform
