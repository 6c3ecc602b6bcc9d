/*
 * A top-level HostingView: Qt::Window plus the base's frameless hint.
 */
#include "Tarnvik/WindowKit/HostingWindow.h"

namespace tarnvik::app {

HostingWindow::HostingWindow(QWindow* parent) : HostingView(Qt::Window, parent)
{
}

} // namespace tarnvik::app
