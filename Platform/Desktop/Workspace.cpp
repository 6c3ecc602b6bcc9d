/*
 * Defines the workspace interface's virtual destructor out of line.
 */
#include "Platform/Desktop/Workspace.h"

namespace tarnvik::platform {

Workspace::~Workspace() = default;

} // namespace tarnvik::platform
