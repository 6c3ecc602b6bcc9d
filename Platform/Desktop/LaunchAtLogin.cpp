/*
 * Defines the interface's virtual destructor out of line.
 */
#include "Platform/Desktop/LaunchAtLogin.h"

namespace tarnvik::platform {

LaunchAtLogin::~LaunchAtLogin() = default;

} // namespace tarnvik::platform
