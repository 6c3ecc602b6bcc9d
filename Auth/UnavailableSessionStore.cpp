/*
 * A store that keeps nothing: a resume finds nothing and logs that at debug level, while saving or
 * destroying throws AuthError::unavailable.
 */
#include "Auth/UnavailableSessionStore.h"

#include "Auth/AuthError.h"
#include "Auth/Logging.h"

namespace tarnvik::auth {

std::shared_ptr<Session> UnavailableSessionStore::resumeSavedSession(
    const Stage&, const QString&, const OAuthConfig&)
{
    logger().debug(QStringLiteral("No saved session data found: this build has no session store yet"));
    // Null is the store's answer for "nothing stored", so a resume here raises no error.
    return nullptr;
}

void UnavailableSessionStore::save(const Session&)
{
    throw AuthError::unavailable(QStringLiteral("this build has no session store yet"));
}

QCoro::Task<> UnavailableSessionStore::destroy(std::shared_ptr<Session>)
{
    throw AuthError::unavailable(QStringLiteral("this build has no session store yet"));
    co_return;
}

} // namespace tarnvik::auth
