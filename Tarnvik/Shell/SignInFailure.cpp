/*
 * Writes the sign-in messages the user reads. There are fixed texts for a missing configuration,
 * no browser and an ended session. exchangeFailed turns an exception into a sentence.
 */
#include "Tarnvik/Shell/SignInFailure.h"

#include "Auth/AuthError.h"
#include "Util/Error.h"

namespace tarnvik::app {

QString SignInFailure::notConfigured()
{
    return QStringLiteral(
        "Signing in isn't set up in this copy of Tarnvik: it was built without the "
        "Tarnvik sign-in client. Set TARNVIK_OAUTH_CLIENT_ID and TARNVIK_OAUTH_CLIENT_SECRET "
        "and start Tarnvik again.");
}

QString SignInFailure::browserUnavailable()
{
    return QStringLiteral(
        "Tarnvik couldn't open your web browser. To sign in, open this address in a browser:");
}

QString SignInFailure::sessionEnded()
{
    return QStringLiteral(
        "Your Tarnvik session has ended: the Tarnvik service no longer accepts this computer's sign-in. "
        "Sign in again to go on uploading. Recordings that were not uploaded are kept.");
}

QString SignInFailure::exchangeFailed(const std::exception& error)
{
    // Two AuthError kinds get their own text and the listed others pass their message through; any
    // other exception, or a kind not listed, falls to the generic sentence below.
    if (const auto* authError = dynamic_cast<const auth::AuthError*>(&error)) {
        switch (authError->kind()) {
        case auth::AuthErrorKind::signInRefused:
            return QStringLiteral(
                "Tarnvik couldn't sign you in: the Tarnvik service didn't accept the sign-in. "
                "It may have taken too long; press Get started to try again.");
        case auth::AuthErrorKind::unavailable:
            return QStringLiteral(
                "This version of Tarnvik can't finish signing in yet: it cannot exchange the "
                "sign-in with the Tarnvik service.");
        case auth::AuthErrorKind::noAuthorizationCode:
        case auth::AuthErrorKind::signInFailed:
        case auth::AuthErrorKind::storageFailed:
        case auth::AuthErrorKind::foreignSession:
            // The sign-in's own errors are written for the person signing in.
            return authError->message();
        }
    }
    // A final period is added only when missing: a reason "timed out" gives "Tarnvik couldn't sign
    // you in: timed out. Please try again.", and "timed out." is not given a second period.
    QString reason = util::describe(error);
    if (!reason.endsWith(u'.'))
        reason += u'.';
    return QStringLiteral("Tarnvik couldn't sign you in: ") + reason + QStringLiteral(" Please try again.");
}

} // namespace tarnvik::app
