#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QScreen;
class QWindow;

namespace tarnvik::app {

// The ten parts of a rectangle: where a window goes on a screen, and which part of a region a point
// touches.
enum class Anchor {
    inside = 1,
    outside,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

QString describe(Anchor anchor);

// Window placement in screen coordinates (logical pixels, y down). Each computes a frame from the
// window's size; the window functions apply it.
struct WindowPlacement {
    // The window at the anchor of the screen, `padding` in from its edges; inside and outside put it
    // in the screen's bottom left corner, without padding.
    static QRectF atAnchor(const QRectF& screen, const QSizeF& window, Anchor anchor, qreal padding);
    // Centred on the region when it fits inside; otherwise centred across it, `spacing` below it, or
    // above it when below would leave the screen.
    static QRectF centeredIn(
        const QRectF& region, const QSizeF& window, qreal spacing, std::optional<QRectF> screen);
    // Centred across the region and `spacing` below it; above it when below would leave the screen;
    // inside it, `spacing` above its bottom edge, when above would leave the screen too.
    static QRectF below(
        const QRectF& region, const QSizeF& window, qreal spacing, std::optional<QRectF> screen);

    // Moves the window to the anchor of the screen (its own screen when none is given). A window on no
    // screen stays and the reason goes to standard output.
    static void move(QWindow& window, Anchor anchor, QScreen* screen, qreal padding);
    static void positionCenteredIn(QWindow& window, const QRectF& region, qreal spacing);
    static void positionBelow(QWindow& window, const QRectF& region, qreal spacing);
};

} // namespace tarnvik::app
