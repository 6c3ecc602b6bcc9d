#include "Platform/Desktop/DesktopActivation.h"

#include <QGuiApplication>
#include <QWindow>

namespace tarnvik::platform {

void DesktopActivation::activate()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return; // no windows without a GUI application
    QWindow* last = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // Menus and tooltips are popups: raising them would pop them up again.
        if (!window->isVisible() || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
            continue;
        window->raise();
        last = window;
    }
    if (last)
        last->requestActivate();
}

} // namespace tarnvik::platform
