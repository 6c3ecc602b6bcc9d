/*
 * Drives the configuration panel with real key presses on the test X server. The fixture first
 * activates a work window of its own. make() then builds a ScreenRecorderController over the
 * platform's real window system, with fakes for the camera preview, media access and recording
 * environment, and waits until the panel exists. Each test waits for the panel to hold the
 * keyboard before typing, then checks what Escape or Return did to the recorder.
 */
#include "Platform/Integration/Integration.h"
#include "Platform/WindowSystem/WindowSystem.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/AppServices/UserDefaults.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderController.h"
#include "Tarnvik/WindowKit/HostingWindow.h"
#include "Util/Scheduler.h"
#include "tests/support/Devices/FakeCameraPreview.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/RecorderEnvironment.h"
#include "tests/support/Shell/FakeMediaAccess.h"
#include "tests/support/Shell/X11Desktop.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using app::ScreenRecorderController;
using Mode = app::ScreenRecorderConfiguration::Mode;
using tarnvik::testing::RecorderEnvironment;

namespace {

// The configuration panel's keys on the test's own X server, where a window has the keyboard
// only when the window system gives it the focus, and keys are typed on the server's keyboard. Before
// the recorder opens, the user works in a window of their own.
class ConfigurationKeysTest : public ::testing::Test {
protected:
    ConfigurationKeysTest()
    {
        // Stored defaults are cleared so that each test starts from the same settings.
        app::standardUserDefaults()->clear();
        workWindow.setContentSize(QSize(300, 200));
        workWindow.show();
        workWindow.requestActivate();
        // EXPECT is used here instead of ASSERT, because a constructor cannot return early; a
        // failure is still reported.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&workWindow));
    }

    // A movie recorder of the whole screen, with its panel shown.
    std::shared_ptr<ScreenRecorderController> make()
    {
        // The environment comes from the fixture's recorder through a lambda each time it is asked
        // for. The preview factory makes a FakeCameraPreview that knows only the test camera. The
        // two coroutine callbacks finish at once with false and true.
        app::ScreenRecorderServices services {[this] { return recorder.environment(); },
            platform::integration().makeWindowSystem(),
            [] {
                return std::make_unique<tarnvik::testing::FakeCameraPreview>(
                    QStringList {RecorderEnvironment::camera.id});
            },
            mediaAccess, util::MainThreadScheduler::shared(),
            [](QWindow&, QString, QString, QString, QString) -> QCoro::Task<bool> { co_return false; },
            []() -> QCoro::Task<bool> { co_return true; }};
        auto controller = std::make_shared<ScreenRecorderController>(nullptr, proxy, Mode::video, services);
        // closes counts calls to the close handler; the Escape test expects exactly one.
        controller->setCloseHandler([this] { ++closes; });
        // The panel's controller is not there right after construction, so it is polled with
        // qWaitFor's default timeout before any test reads it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->configurationWindowController() != nullptr; }));
        return controller;
    }

    RecorderEnvironment recorder;
    tarnvik::testing::FakeMediaAccess mediaAccess;
    app::AppProxy proxy;
    int closes = 0;
    tarnvik::testing::X11Desktop desktop;
    app::HostingWindow workWindow;
};

} // namespace

TEST_F(ConfigurationKeysTest, EscapeOnThePanelEndsTheRecorderBeforeAnythingIsRecorded)
{
    const auto controller = make();
    QWindow& panel = controller->configurationWindowController()->window();
    // A key typed before the window system moves the focus to the panel would reach the work
    // window instead.
    ASSERT_TRUE(desktop.waitForKeyboardFocus(panel)) << "the panel never got the keyboard";

    ASSERT_TRUE(tarnvik::testing::pressKeys({QStringLiteral("Escape")}));

    // The close arrives after the key press, so the count is polled for up to 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 5000));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(recorder.recordings(), QStringList());
}

TEST_F(ConfigurationKeysTest, ReturnOnThePanelStartsTheRecording)
{
    const auto controller = make();
    app::ScreenRecorder& model = controller->screenRecorder();
    ASSERT_TRUE(desktop.waitForKeyboardFocus(controller->configurationWindowController()->window()))
        << "the panel never got the keyboard";

    ASSERT_TRUE(tarnvik::testing::pressKeys({QStringLiteral("Return")}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isRecording(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->controlsWindowController() != nullptr; }, 5000));
    // The recording is canceled, and the test waits up to 10 s for idle, so no recording is still
    // running when the fixture is destroyed.
    model.cancelRecording();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isIdle(); }, 10000));
}
