/*
 * A flag records whether launching at login is on. While failure is set, each call throws and the
 * flag keeps its value.
 */
#include "tests/support/FakeLaunchAtLogin.h"

#include "Platform/Desktop/DesktopError.h"

namespace tarnvik::testing {

void FakeLaunchAtLogin::enable()
{
    if (failure)
        throw platform::DesktopError(platform::DesktopErrorKind::autostartFailed, *failure);
    enabled = true;
}

void FakeLaunchAtLogin::disable()
{
    if (failure)
        throw platform::DesktopError(platform::DesktopErrorKind::autostartFailed, *failure);
    enabled = false;
}

} // namespace tarnvik::testing
