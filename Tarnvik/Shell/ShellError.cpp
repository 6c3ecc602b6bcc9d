/*
 * Builds the shell's unavailable error, with "unavailable: " before its message.
 */
#include "Tarnvik/Shell/ShellError.h"

namespace tarnvik::app {

ShellError ShellError::unavailable(const QString& what)
{
    return ShellError(ShellErrorKind::unavailable, QStringLiteral("unavailable: ") + what);
}

} // namespace tarnvik::app
