#include "Auth/SessionStore.h"

namespace tarnvik::auth {

SessionStore::~SessionStore() = default;

QCoro::Task<> SessionStore::loadSavedToken()
{
    co_return;
}

} // namespace tarnvik::auth
