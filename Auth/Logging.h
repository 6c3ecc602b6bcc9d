#pragma once

#include "Util/Logger.h"

namespace tarnvik::auth {

// Module Auth's logger (package "Auth").
const util::Logger& logger();

} // namespace tarnvik::auth
