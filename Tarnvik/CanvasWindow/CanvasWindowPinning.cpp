#include "Tarnvik/CanvasWindow/CanvasWindowPinning.h"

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
    m_window.setMinimumSize(m_window.size());
    m_window.setMaximumSize(m_window.size());
    m_window.raise();
}

void QtWindowPinning::release()
{
    if (!m_isPinned)
        return;
    m_isPinned = false;
    m_window.setMinimumSize(m_minimumSize);
    m_window.setMaximumSize(m_maximumSize);
    m_window.setFlags(m_flags);
}

} // namespace tarnvik::app
