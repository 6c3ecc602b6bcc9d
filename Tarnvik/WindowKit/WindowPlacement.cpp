/*
 * Computes window frames from a screen or region rectangle and a window size, then applies them to
 * QWindows. atAnchor places a window at an anchor of a screen. centeredIn and below place it
 * relative to a region, flipping it above the region when the screen's bottom would be crossed.
 * The window-taking functions read the window's screen and size, call those computations and set
 * the rounded geometry; move also logs the old and new frames.
 */
#include "Tarnvik/WindowKit/WindowPlacement.h"

#include "Tarnvik/Logging.h"
#include "Util/StandardOutput.h"

#include <QScreen>
#include <QWindow>

namespace tarnvik::app {

namespace {

// Formats a rectangle as "(x, y, width, height)" for the move log line.
QString text(const QRectF& rect)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// The full geometry of the window's screen, or nothing when the window is on none.
std::optional<QRectF> screenFrame(const QWindow& window)
{
    if (const QScreen* screen = window.screen())
        return QRectF(screen->geometry());
    return std::nullopt;
}

} // namespace

// Each anchor's enumerator name as text, for the move log line.
QString describe(Anchor anchor)
{
    switch (anchor) {
    case Anchor::inside:
        return QStringLiteral("inside");
    case Anchor::outside:
        return QStringLiteral("outside");
    case Anchor::top:
        return QStringLiteral("top");
    case Anchor::bottom:
        return QStringLiteral("bottom");
    case Anchor::left:
        return QStringLiteral("left");
    case Anchor::right:
        return QStringLiteral("right");
    case Anchor::topLeft:
        return QStringLiteral("topLeft");
    case Anchor::topRight:
        return QStringLiteral("topRight");
    case Anchor::bottomLeft:
        return QStringLiteral("bottomLeft");
    case Anchor::bottomRight:
        return QStringLiteral("bottomRight");
    }
    Q_UNREACHABLE();
}

QRectF WindowPlacement::atAnchor(const QRectF& screen, const QSizeF& window, Anchor anchor, qreal padding)
{
    // Offsets are relative to the screen's top-left. Example: a 1920×1080 screen, a 400×300 window
    // and padding 20 give centerX 760, centerY 390, right 1500 and bottom 760, so bottomRight puts
    // the window at (1500, 760) plus the screen's origin.
    const qreal centerX = (screen.width() - window.width()) * 0.5;
    const qreal centerY = (screen.height() - window.height()) * 0.5;
    const qreal right = screen.width() - window.width() - padding;
    const qreal bottom = screen.height() - window.height() - padding;
    QPointF offset;
    switch (anchor) {
    case Anchor::inside:
    case Anchor::outside:
        // Flush with the screen's left and bottom edges; in the example the offset is (0, 780).
        offset = {0, screen.height() - window.height()};
        break;
    case Anchor::top:
        offset = {centerX, padding};
        break;
    case Anchor::bottom:
        offset = {centerX, bottom};
        break;
    case Anchor::left:
        offset = {padding, centerY};
        break;
    case Anchor::right:
        offset = {right, centerY};
        break;
    case Anchor::topLeft:
        offset = {padding, padding};
        break;
    case Anchor::topRight:
        offset = {right, padding};
        break;
    case Anchor::bottomLeft:
        offset = {padding, bottom};
        break;
    case Anchor::bottomRight:
        offset = {right, bottom};
        break;
    }
    // Adding the screen's top-left keeps the frame on a screen that is not at the desktop's
    // origin.
    return QRectF(screen.topLeft() + offset, window);
}

QRectF WindowPlacement::centeredIn(
    const QRectF& region, const QSizeF& window, qreal spacing, std::optional<QRectF> screen)
{
    QRectF frame(QPointF(), window);
    frame.moveCenter(region.center());
    // The window's centre sits on the region's centre only when the window fits in both width and
    // height.
    if (region.height() >= window.height() && region.width() >= window.width())
        return frame;
    // Otherwise the window keeps its horizontal centre, and its top goes `spacing` below the
    // region's bottom; with no screen known it stays there.
    frame.moveTop(region.bottom() + spacing);
    // Flipped so its bottom is `spacing` above the region's top; the flipped frame is returned as
    // it is.
    if (screen && frame.bottom() > screen->bottom())
        frame.moveBottom(region.top() - spacing);
    return frame;
}

QRectF WindowPlacement::below(
    const QRectF& region, const QSizeF& window, qreal spacing, std::optional<QRectF> screen)
{
    // Horizontally centred on the region whatever the window's width, with its top `spacing` below
    // the region.
    QRectF frame(
        QPointF(region.left() + (region.width() - window.width()) * 0.5, region.bottom() + spacing), window);
    if (screen) {
        // Example: region y 900–1000, window height 300, spacing 10, screen y 0–1080. Below would
        // end at 1310, so the window moves to 590–890.
        if (frame.bottom() > screen->bottom())
            frame.moveBottom(region.top() - spacing);
        // When the flipped frame rises past the screen's top, it goes back inside the region, its
        // bottom `spacing` above the region's bottom.
        if (frame.top() < screen->top())
            frame.moveBottom(region.bottom() - spacing);
    }
    return frame;
}

void WindowPlacement::move(QWindow& window, Anchor anchor, QScreen* screen, qreal padding)
{
    if (!screen)
        screen = window.screen();
    if (!screen) {
        util::printLine(
            QStringLiteral("*** Error: window is not on screen or no screen provided so cannot be moved: ")
            + window.objectName());
        return;
    }
    // The whole screen geometry is used, not its available area, so padding is measured from the
    // screen's outer edges.
    const QRectF screenArea(screen->geometry());
    const QRectF current(window.geometry());
    const QRectF frame = atAnchor(screenArea, current.size(), anchor, padding);
    logger().debug(
        QStringLiteral("Moving window: %1 to anchor: %2 on screen: %3, frame change: %4 -> %5")
            .arg(window.objectName(), describe(anchor), text(screenArea), text(current), text(frame)));
    // toRect rounds the fractional frame to whole pixels for setGeometry.
    window.setGeometry(frame.toRect());
}

void WindowPlacement::positionCenteredIn(QWindow& window, const QRectF& region, qreal spacing)
{
    // The window's current screen bounds the flip; a window on no screen gets no bound, so its
    // frame is never flipped.
    window.setGeometry(centeredIn(region, window.size(), spacing, screenFrame(window)).toRect());
}

void WindowPlacement::positionBelow(QWindow& window, const QRectF& region, qreal spacing)
{
    window.setGeometry(below(region, window.size(), spacing, screenFrame(window)).toRect());
}

} // namespace tarnvik::app
