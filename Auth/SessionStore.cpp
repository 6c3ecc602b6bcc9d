/*
 * Default bodies for the optional store hooks: loading does nothing and no resume problem is
 * reported.
 */
#include "Auth/SessionStore.h"

namespace tarnvik::auth {

SessionStore::~SessionStore() = default;

QCoro::Task<> SessionStore::loadSavedToken()
{
    co_return;
}

QString SessionStore::resumeProblem() const
{
    return {};
}

} // namespace tarnvik::auth
