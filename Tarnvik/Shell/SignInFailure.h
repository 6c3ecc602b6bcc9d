#pragma once

#include <QString>

#include <exception>

namespace tarnvik::app {

// What the sign-in window tells the user when signing in did not work, in words they can act on.
struct SignInFailure {
    // The program was built without the service's OAuth client, so no sign-in can succeed.
    static QString notConfigured();
    // No browser could show the sign-in page; the window offers the page's address to copy.
    static QString browserUnavailable();
    // The service stopped accepting the session of this computer: the user has to sign in again.
    static QString sessionEnded();
    // The exchange of the sign-in page's answer for a session failed with `error`.
    static QString exchangeFailed(const std::exception& error);
};

} // namespace tarnvik::app
