/*
 * Builds the window system error for settings that cannot be applied: its message is "unavailable:
 * " followed by the reason.
 */
#include "Platform/WindowSystem/WindowSystem.h"

namespace tarnvik::platform {

WindowSystemError WindowSystemError::unavailable(const QString& reason)
{
    return WindowSystemError(QStringLiteral("unavailable: ") + reason);
}

} // namespace tarnvik::platform
