#pragma once

#include <QSize>
#include <Qt>

class QWindow;

namespace tarnvik::app {

// What a canvas window does while its presentation is recorded: it stays above other windows and
// keeps its size, so that the recorded region stays where it was, and goes back to an ordinary window
// when editing resumes. Main thread only.
class CanvasWindowPinning {
public:
    virtual ~CanvasWindowPinning() = default;

    virtual void pin() = 0;
    virtual void release() = 0;
};

// Pins a Qt window: on top of others and of a fixed size while pinned; release() puts back the flags
// and size limits it had.
class QtWindowPinning final : public CanvasWindowPinning {
public:
    explicit QtWindowPinning(QWindow& window) : m_window(window) { }

    void pin() override;
    void release() override;

private:
    QWindow& m_window;
    bool m_isPinned = false;
    Qt::WindowFlags m_flags;
    QSize m_minimumSize;
    QSize m_maximumSize;
};

} // namespace tarnvik::app
