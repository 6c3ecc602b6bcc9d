#pragma once

#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace tarnvik::platform {

// One display (monitor) of the desktop, as screen capture sees it.
struct Display {
    // The RandR output id, as every part of the program names a display.
    std::uint32_t id = 0;
    QString name; // the output's name ("HDMI-1")
    QRect pixelFrame; // in device pixels of the X screen; origin at its top left
    double devicePixelRatio = 1; // device pixels per point
    bool isMain = false; // the primary display

    // In points (the program's logical coordinates), origin at the top left of the X screen.
    QRectF frame() const;

    bool operator==(const Display&) const = default;
};

} // namespace tarnvik::platform
