#include "Tarnvik/Shell/HostingPanel.h"

#include "UICore/QmlEngine.h"

namespace tarnvik::app {

HostingPanel::HostingPanel(QWindow* parent) : QQuickView(&uicore::sharedQmlEngine(), parent)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeViewToRootObject);
}

} // namespace tarnvik::app
