#pragma once

#include "Util/Logger.h"

namespace tarnvik::platform {

// The play-through's few trace lines go to the application's log (package "Desktop"); everything else in
// this area reports through exceptions and signals.
const util::Logger& audioLogger();

} // namespace tarnvik::platform
