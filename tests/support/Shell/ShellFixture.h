#pragma once

#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/ShellServices.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/FakeMediaAccess.h"
#include "tests/support/Shell/FakeWindows.h"

#include <gtest/gtest.h>
#include <memory>

namespace tarnvik::testing {

// The application shell on fakes: desktop layers, windows, session store, media access and a clock the
// test moves.
class ShellFixture : public ::testing::Test {
public:
    static app::ShellSettings testSettings();
    // Lets go of what was released with deleteLater.
    static void flushReleasedObjects();

protected:
    ShellFixture();
    ~ShellFixture() override;

    // Runs the whole start-up, as launching does.
    app::AppCoordinator& start();
    // Moves the clock past the 0.1 s activation step.
    void passActivationStep();
    // Log lines containing the text.
    QStringList logLines(const QString& containing) const;

    FakeDesktop desktop;
    FakeWindowFactory windows;
    FakeSessionStore store;
    ManualScheduler scheduler;
    FakeMediaAccess mediaAccess;
    app::ShellServices services {desktop.services, windows, store, scheduler, mediaAccess};
    app::ShellSettings settings = testSettings();
    ScopedLogCapture log;
    std::unique_ptr<app::AppCoordinator> coordinator;
};

} // namespace tarnvik::testing
