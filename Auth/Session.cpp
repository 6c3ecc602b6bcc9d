#include "Auth/Session.h"

namespace tarnvik::auth {

Session::~Session() = default;

} // namespace tarnvik::auth
