/*
 * Defines the crash reporter interface's virtual destructor out of line.
 */
#include "Platform/Desktop/CrashReporter.h"

namespace tarnvik::platform {

CrashReporter::~CrashReporter() = default;

} // namespace tarnvik::platform
