/*
 * Keeps the once-only unauthorized flag behind didBecomeUnauthorized.
 */
#include "Auth/Session.h"

#include <utility>

namespace tarnvik::auth {

Session::~Session() = default;

void Session::becomeUnauthorized()
{
    // Already set: stay silent.
    if (std::exchange(m_isUnauthorized, true))
        return;
    emit didBecomeUnauthorized();
}

} // namespace tarnvik::auth
