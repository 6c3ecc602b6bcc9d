#include "Tarnvik/WindowKit/HostingView.h"

#include "UICore/QmlEngine.h"

#include <QSurfaceFormat>

namespace tarnvik::app {

HostingView::HostingView(Qt::WindowFlags flags, QWindow* parent)
    : QQuickView(&uicore::QmlEngineHold::engineForNextHold(), parent)
{
    setFlags(flags | Qt::FramelessWindowHint);
    // A transparent background needs a surface with alpha, which must be asked for before the window
    // is made.
    QSurfaceFormat surface = requestedFormat();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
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
