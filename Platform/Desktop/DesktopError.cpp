/*
 * Builds two desktop errors with prepared messages.
 */
#include "Platform/Desktop/DesktopError.h"

namespace tarnvik::platform {

DesktopError DesktopError::unavailable(const QString& what)
{
    return DesktopError(DesktopErrorKind::unavailable, QStringLiteral("unavailable: ") + what);
}

DesktopError DesktopError::handOverTooLong(qsizetype bytes, qsizetype maximum)
{
    // Bytes are rounded up to whole KiB and the maximum down: 70,000 bytes against 65,536 read as
    // 69 KiB against 64 KiB.
    return DesktopError(DesktopErrorKind::handOverTooLong,
        QStringLiteral("the link is %1 KiB long, longer than the %2 KiB the running Tarnvik takes")
            .arg((bytes + 1023) / 1024)
            .arg(maximum / 1024));
}

} // namespace tarnvik::platform
