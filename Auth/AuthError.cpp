/*
 * Builds the unavailable error, prefixing its message with "unavailable: ".
 */
#include "Auth/AuthError.h"

namespace tarnvik::auth {

AuthError AuthError::unavailable(const QString& what)
{
    return AuthError(AuthErrorKind::unavailable, QStringLiteral("unavailable: ") + what);
}

} // namespace tarnvik::auth
