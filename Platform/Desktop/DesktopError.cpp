#include "Platform/Desktop/DesktopError.h"

namespace tarnvik::platform {

DesktopError DesktopError::unavailable(const QString& what)
{
    return DesktopError(DesktopErrorKind::unavailable, QStringLiteral("unavailable: ") + what);
}

} // namespace tarnvik::platform
