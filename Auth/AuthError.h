#pragma once

#include "Util/Error.h"

namespace tarnvik::auth {

enum class AuthErrorKind {
    // A part of signing in or of the stored session that this build does not have.
    unavailable = 1,
    // The sign-in page came back without an authorization code (the user declined, or the page failed).
    noAuthorizationCode,
    // The service refused the sign-in's code or client.
    signInRefused,
    // The sign-in could not be completed: the service could not be reached, failed, or answered with
    // something that is no sign-in.
    signInFailed,
    // The sign-in could not be kept on this computer, or removed from it (the keyring or the settings
    // failed).
    storageFailed,
    // A session that this store did not make (not signed in through the Tarnvik service).
    foreignSession,
};

// The exception of module Auth's own code; its message says in words what failed and why, for the
// person signing in as much as for the log.
class AuthError : public util::KindedError<AuthErrorKind> {
public:
    using KindedError::KindedError;

    static AuthError unavailable(const QString& what);
};

} // namespace tarnvik::auth
