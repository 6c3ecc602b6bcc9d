#pragma once

#include "Util/Logger.h"

namespace tarnvik::recorder {

// The Recorder module's logger (package "Recorder"); every class of the module logs through it.
const util::Logger& logger();

} // namespace tarnvik::recorder
