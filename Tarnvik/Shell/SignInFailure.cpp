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

QString SignInFailure::exchangeFailed(const std::exception& error)
{
    if (const auto* authError = dynamic_cast<const auth::AuthError*>(&error)) {
        switch (authError->kind()) {
        case auth::AuthErrorKind::refused:
            return QStringLiteral(
                "Tarnvik couldn't sign you in: the Tarnvik service didn't accept the sign-in. "
                "It may have taken too long; press Get started to try again.");
        case auth::AuthErrorKind::unreachable:
            return QStringLiteral(
                "Tarnvik couldn't reach the Tarnvik service to finish signing in. Check your "
                "internet connection and try again.");
        case auth::AuthErrorKind::unavailable:
            return QStringLiteral(
                "This version of Tarnvik can't finish signing in yet: it cannot exchange the "
                "sign-in with the Tarnvik service.");
        }
    }
    QString reason = util::describe(error);
    if (!reason.endsWith(u'.'))
        reason += u'.';
    return QStringLiteral("Tarnvik couldn't sign you in: ") + reason + QStringLiteral(" Please try again.");
}

} // namespace tarnvik::app
