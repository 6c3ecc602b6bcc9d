#pragma once

#include "Util/Logger.h"

namespace tarnvik::api {

// Module Api's logger (package "Api").
const util::Logger& logger();

} // namespace tarnvik::api
