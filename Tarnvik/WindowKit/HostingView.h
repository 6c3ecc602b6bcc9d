#pragma once

#include "UICore/QmlEngine.h"

#include <QQuickView>

namespace tarnvik::app {

// What the hosting panel and the hosting window share: a QML view on the shared engine, which it holds
// while it lives, in a window without a frame or title bar of the window system's. The view draws the whole
// window, title area included (its own drag area moves the window), on a transparent background, and by
// default the window takes the size of the view's root item. Main thread only.
class HostingView : public QQuickView {
    Q_OBJECT

public:
    // The height of a title bar, in logical pixels, before the window system has been asked.
    static constexpr qreal defaultTitleBarHeight = 28.0;

    // The height of the title bar the window system puts above the content: defaultTitleBarHeight until
    // the window exists, then what the window system adds (nothing, as the window has no frame).
    qreal titleBarHeight() const { return m_titleBarHeight; }

    // The content covers the whole window, title bar included, so the window is given the requested
    // size less the title bar; the window's outer size is then what was asked for. For views that take
    // the window's size (resize mode SizeRootObjectToView); a view that sizes the window keeps its own.
    void setContentSize(const QSize& size);

protected:
    // `flags` are the window's own besides Qt::FramelessWindowHint. The native window is made at once,
    // so that the title bar can be measured.
    HostingView(Qt::WindowFlags flags, QWindow* parent);

private:
    // Keeps the engine the base class was made with until the view goes.
    uicore::QmlEngineHold m_engineHold;
    qreal m_titleBarHeight = defaultTitleBarHeight;
};

} // namespace tarnvik::app
