#include "Auth/SessionStore.h"

namespace tarnvik::auth {

SessionStore::~SessionStore() = default;

} // namespace tarnvik::auth
