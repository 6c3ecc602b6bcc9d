/*
 * Defines the interface's virtual destructor out of line.
 */
#include "Auth/Authenticator.h"

namespace tarnvik::auth {

Authenticator::~Authenticator() = default;

} // namespace tarnvik::auth
