#pragma once

#include "Util/Logger.h"

namespace tarnvik::app {

// The application module's logger (package "Desktop"); every class of the module logs through it.
const util::Logger& logger();

} // namespace tarnvik::app
