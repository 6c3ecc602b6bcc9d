#include "Tarnvik/WindowKit/HostingPanel.h"

namespace tarnvik::app {

namespace {

Qt::WindowFlags panelFlags(PanelFocus focus)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::WindowStaysOnTopHint;
    if (focus == PanelFocus::never)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

} // namespace

HostingPanel::HostingPanel(PanelFocus focus, QWindow* parent) : HostingView(panelFlags(focus), parent)
{
    // Read by the window system layer when the window is mapped: the window manager is asked not to
    // activate it.
    if (focus == PanelFocus::never)
        setProperty("_q_showWithoutActivating", true);
}

} // namespace tarnvik::app
