#pragma once

#include "Platform/Desktop/DesktopServices.h"
#include "tests/support/FakeActivation.h"
#include "tests/support/FakeCrashReporter.h"
#include "tests/support/FakeLaunchAtLogin.h"
#include "tests/support/FakeNotificationCenter.h"
#include "tests/support/FakeStatusItem.h"
#include "tests/support/FakeUpdater.h"
#include "tests/support/FakeWorkspace.h"

#include <QPointer>

namespace tarnvik::testing {

// Desktop services made of fakes, with a handle on each for the test. The status item and the
// updater are made when the application asks for them.
class FakeDesktop {
public:
    FakeDesktop();

    platform::DesktopServices services;

    FakeActivation& activation;
    FakeWorkspace& workspace;
    FakeNotificationCenter& notificationCenter;
    FakeLaunchAtLogin& launchAtLogin;
    FakeCrashReporter& crashReporter;
    // The latest made; null before.
    QPointer<FakeStatusItem> statusItem;
    QPointer<FakeUpdater> updater;
    // Whether the status items made from now on sit in a tray.
    bool statusItemsInTray = true;
};

} // namespace tarnvik::testing
