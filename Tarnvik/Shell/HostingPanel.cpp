#include "Tarnvik/Shell/HostingPanel.h"

namespace tarnvik::app {

HostingPanel::HostingPanel(QWindow* parent)
    : HostingView(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus, parent)
{
    // Read by the window system layer when the window is mapped: the window manager is asked not to
    // activate it.
    setProperty("_q_showWithoutActivating", true);
}

} // namespace tarnvik::app
