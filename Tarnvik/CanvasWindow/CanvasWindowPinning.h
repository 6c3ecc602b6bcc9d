#pragma once

#include <QSize>
#include <Qt>

class QWindow;

namespace tarnvik::platform {
class WindowSystem;
}

namespace tarnvik::app {

// What a canvas window does while its presentation is recorded: it stays above other windows, keeps
// its place and its size and shows on every virtual desktop, so that the recorded region stays where
// it was and in sight, and goes back to an ordinary window on the current desktop when editing
// resumes. Main thread only.
class CanvasWindowPinning {
public:
    virtual ~CanvasWindowPinning() = default;

    virtual void pin() = 0;
    virtual void release() = 0;
};

// Pins a Qt window: on top of others, of a fixed size, not movable and on every desktop while pinned;
// release() puts back the flags and size limits it had, lets it move and keeps it on the current
// desktop only. Where the window system cannot be told one of these (no X11 session), that part is
// logged and the rest still holds; a window manager that ignores the request to keep the window in
// place still moves it.
class QtWindowPinning final : public CanvasWindowPinning {
public:
    QtWindowPinning(QWindow& window, platform::WindowSystem& windowSystem)
        : m_window(window), m_windowSystem(windowSystem)
    {
    }

    void pin() override;
    void release() override;

private:
    QWindow& m_window;
    platform::WindowSystem& m_windowSystem;
    bool m_isPinned = false;
    Qt::WindowFlags m_flags;
    QSize m_minimumSize;
    QSize m_maximumSize;
};

} // namespace tarnvik::app
