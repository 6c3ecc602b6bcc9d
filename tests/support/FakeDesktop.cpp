/*
 * A DesktopServices bundle is built out of fakes, with a typed handle kept on each. Tests can then
 * drive objects that the application reaches only through the platform interfaces.
 */
#include "tests/support/FakeDesktop.h"

namespace tarnvik::testing {

namespace {

// The slot owns the new fake, so the returned reference stays valid only while services keeps it
// there.
template <typename Fake, typename Layer>
Fake& install(std::unique_ptr<Layer>& slot)
{
    auto fake = std::make_unique<Fake>();
    Fake& handle = *fake;
    slot = std::move(fake);
    return handle;
}

} // namespace

// services is declared before the handles, so it already exists when each install fills one of its
// slots.
FakeDesktop::FakeDesktop()
    : activation(install<FakeActivation>(services.activation)),
      workspace(install<FakeWorkspace>(services.workspace)),
      notificationCenter(install<FakeNotificationCenter>(services.notificationCenter)),
      launchAtLogin(install<FakeLaunchAtLogin>(services.launchAtLogin)),
      crashReporter(install<FakeCrashReporter>(services.crashReporter))
{
    // Each call makes a new item and points statusItem at it. The QPointer turns null once the
    // application destroys that item.
    services.makeStatusItem = [this]() -> std::unique_ptr<platform::StatusItem> {
        auto item = std::make_unique<FakeStatusItem>();
        item->inTray = statusItemsInTray;
        statusItem = item.get();
        return item;
    };
    services.updateAlerts = std::make_unique<FakeUpdateAlerts>();
    services.makeUpdater = [this](platform::UpdaterDelegate& delegate) -> std::unique_ptr<platform::Updater> {
        auto made = std::make_unique<FakeUpdater>(delegate);
        updater = made.get();
        return made;
    };
}

} // namespace tarnvik::testing
