/*
 * A frameless, transparent QML window sized by its root item. The frame's top margin, read after
 * create(), is taken off content heights.
 */
#include "Tarnvik/Shell/HostingView.h"

#include "UICore/QmlEngine.h"

namespace tarnvik::app {

HostingView::HostingView(Qt::WindowFlags flags, QWindow* parent)
    : QQuickView(&uicore::sharedQmlEngine(), parent)
{
    setFlags(flags | Qt::FramelessWindowHint);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeViewToRootObject);
    create();
    m_titleBarHeight = frameMargins().top();
}

void HostingView::setContentSize(const QSize& size)
{
    resize(size.width(), size.height() - qRound(m_titleBarHeight));
}

} // namespace tarnvik::app
