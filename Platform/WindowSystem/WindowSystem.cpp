#include "Platform/WindowSystem/WindowSystem.h"

#include "Platform/WindowSystem/NullWindowSystem.h"
#include "Platform/X11/X11WindowSystem.h"

#include <QGuiApplication>

namespace tarnvik::platform {

WindowSystemError WindowSystemError::unavailable(const QString& reason)
{
    return WindowSystemError(QStringLiteral("unavailable: ") + reason);
}

std::shared_ptr<WindowSystem> makeWindowSystem()
{
    if (std::shared_ptr<WindowSystem> x11 = X11WindowSystem::make())
        return x11;
    const QString platform = qGuiApp ? QGuiApplication::platformName() : QStringLiteral("none");
    return std::make_shared<NullWindowSystem>(
        QStringLiteral("window hints need an X11 session (the window system is \"%1\")").arg(platform));
}

} // namespace tarnvik::platform
