/*
 * Pins a Qt window and releases it again. pin() saves the window's flags and size limits, sets
 * stays-on-top, fixes the size, asks the window system for every desktop and no moving, and raises
 * the window. release() restores the saved values. m_isPinned makes a repeated call return at
 * once, so a second pin cannot overwrite the saved values.
 */
#include "Tarnvik/CanvasWindow/CanvasWindowPinning.h"

#include "Platform/WindowSystem/WindowSystem.h"
#include "Tarnvik/Logging.h"
#include "Util/Error.h"

#include <QWindow>

namespace tarnvik::app {

void QtWindowPinning::pin()
{
    if (m_isPinned)
        return;
    m_isPinned = true;
    m_flags = m_window.flags();
    m_minimumSize = m_window.minimumSize();
    m_maximumSize = m_window.maximumSize();
    m_window.setFlag(Qt::WindowStaysOnTopHint, true);
    // With equal minimum and maximum a 640 × 480 window can be neither shrunk nor grown.
    m_window.setMinimumSize(m_window.size());
    m_window.setMaximumSize(m_window.size());
    // Each window-system call has its own catch, so a failure is logged and the later steps still
    // run.
    try {
        m_windowSystem.showOnAllDesktops(m_window);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("keeping the canvas on every desktop: ") + util::describe(error));
    }
    // After the flags: Qt writes the window manager's hints anew whenever they change.
    try {
        m_windowSystem.setMovable(m_window, false);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("keeping the canvas in its place: ") + util::describe(error));
    }
    m_window.raise();
}

void QtWindowPinning::release()
{
    if (!m_isPinned)
        return;
    m_isPinned = false;
    try {
        m_windowSystem.showOnCurrentDesktop(m_window);
    } catch (const std::exception& error) {
        logger().error(
            QStringLiteral("returning the canvas to the current desktop: ") + util::describe(error));
    }
    m_window.setMinimumSize(m_minimumSize);
    m_window.setMaximumSize(m_maximumSize);
    m_window.setFlags(m_flags);
    try {
        m_windowSystem.setMovable(m_window, true);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("letting the canvas move again: ") + util::describe(error));
    }
}

} // namespace tarnvik::app
