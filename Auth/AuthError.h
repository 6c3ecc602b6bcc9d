#pragma once

#include "Util/Error.h"

namespace tarnvik::auth {

enum class AuthErrorKind {
    // A part of signing in or of the stored session that this build does not have.
    unavailable = 1,
    // The service turned the sign-in down: the code was refused or has expired.
    refused,
    // The service could not be reached (no network, time-out, the service is down).
    unreachable,
};

// The exception of module Auth's own code; its message says what failed and why.
class AuthError : public util::KindedError<AuthErrorKind> {
public:
    using KindedError::KindedError;

    static AuthError unavailable(const QString& what);
};

} // namespace tarnvik::auth
