#pragma once

#include "Util/Logger.h"

namespace tarnvik::platform {

// What goes wrong on capture threads (the screen's, a microphone's), where nobody can catch it, is
// logged to the application's log (package "Desktop"); everything else of capture reports by exceptions.
const util::Logger& captureLogger();

} // namespace tarnvik::platform
