#pragma once

#include <QColor>
#include <QCursor>
#include <QPoint>
#include <QRasterWindow>
#include <QStringList>
#include <QTimer>

namespace tarnvik::testing {

// A moving test pattern in a window of its own on the test's X server, so that screen
// recordings have something known to find without owning the whole screen: four coloured quarters
// and a white square that crosses the middle band once a second, redrawn 30 times a second. The
// pointer over it is a solid cyan square whose hot spot is its top-left corner.
class TestPatternWindow : public QRasterWindow {
public:
    static constexpr QColor quarterColors[4] = {
        QColor(220, 40, 40), QColor(40, 200, 60), QColor(40, 80, 220), QColor(230, 210, 40)};
    static constexpr QColor cursorColor {0, 255, 255};
    static constexpr int cursorSize = 16;

    explicit TestPatternWindow(const QRect& geometry);

    // Shows the window on top and waits until the X server shows its pattern. False when it never did.
    bool showAndWait();

    // A spot in the middle of a quarter, clear of the square's path, in screen coordinates.
    QRect quarterSample(int quarter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_animation;
};

// Runs xdotool with the arguments (pointer moves and clicks through XTest); false when it failed.
bool xdotool(const QStringList& arguments);

// Clicks with the real pointer at a point of the screen.
bool clickAt(QPoint global);

// Clicks with the real pointer at a point of the window (its own coordinates), raising the window first
// in the same xdotool run: the test display has no window manager, so a window the test mapped later
// would otherwise take the click.
bool clickInWindow(const QWindow& window, QPoint point);

// Presses the keys one after the other ("Escape", "ctrl+w", "space") with the real keyboard into the
// window, giving it the input focus first in the same xdotool run, as a window manager gives it to the
// window the user works in.
bool pressKeysInWindow(const QWindow& window, const QStringList& keys);

} // namespace tarnvik::testing
