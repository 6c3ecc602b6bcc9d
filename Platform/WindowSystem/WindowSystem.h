#pragma once

#include "Util/Error.h"

#include <QRegion>

#include <memory>
#include <optional>

class QWindow;

namespace tarnvik::platform {

// The error of the window system layer: what a window asked for cannot be done here.
class WindowSystemError : public util::Error {
public:
    using util::Error::Error;

    static WindowSystemError unavailable(const QString& reason);
};

// What the floating windows of a screen recording need of the window system beyond what Qt offers:
// staying above other windows on every virtual desktop, staying where they are, letting the pointer
// through, and showing only part of their area where nothing composites translucent windows. Main thread
// only; the window must exist natively (QWindow::create() or shown). A setting holds until the window is
// destroyed, also while it is hidden and shown again.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The window stays above ordinary windows and shows on every virtual desktop.
    virtual void showOnAllDesktops(QWindow& window) = 0;
    // Undoes showOnAllDesktops: the window shows on the current virtual desktop only, among ordinary
    // windows, also when it is shown again.
    virtual void showOnCurrentDesktop(QWindow& window) = 0;
    // Not movable: the window manager offers no way to move the window (dragging its title, a move key);
    // movable again, it offers them as before. A window whose Qt flags change is movable again.
    virtual void setMovable(QWindow& window, bool movable) = 0;
    // Transparent: every click and movement of the pointer goes to what lies beneath the window.
    virtual void setInputTransparent(QWindow& window, bool transparent) = 0;
    // Only this part of the window (window coordinates, logical points) is on screen; elsewhere the
    // screen beneath shows and takes the pointer. Nothing: the whole window again.
    virtual void setVisibleRegion(QWindow& window, const std::optional<QRegion>& region) = 0;
    // Taken: the pointer's presses and movements over other applications' windows and the desktop go
    // to this shown window, at their place in it, also where its visible region leaves a hole; the
    // program's own windows keep theirs. Given back: the pointer goes where it is again. Hiding the
    // window gives it back too.
    virtual void setPointerTaken(QWindow& window, bool taken) = 0;
    // Whether a compositing manager blends translucent windows with what lies beneath them. Without
    // one, a translucent pixel shows over black, not over the screen.
    virtual bool isCompositing() const = 0;
};

} // namespace tarnvik::platform
