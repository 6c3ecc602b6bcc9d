/*
 * Checks the movie recorder's configuration panel. Each test builds a ScreenRecorder on a fake
 * recording environment, grants camera, microphone and screen access, switches both devices on,
 * and shows a ScreenRecorderConfigurationWindowController over a fake window system. Tests then
 * change the model or its fake devices and check named QML items, or click items by name and check
 * the model and stored defaults. The GIF fixture builds the same panel in gif mode, where only the
 * bar remains.
 */
#include "Tarnvik/AppServices/SettingsManager.h"
#include "Tarnvik/AppServices/UserDefaults.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderConfigurationWindowController.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/FakeWindowSystem.h"
#include "tests/support/ScreenRecorder/RecorderEnvironment.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/ViewDriver.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using app::ScreenRecorder;
using Mode = app::ScreenRecorderConfiguration::Mode;
using tarnvik::testing::isEnabled;
using tarnvik::testing::isShown;
using tarnvik::testing::RecorderEnvironment;

namespace {

class ConfigurationWindowTest : public ::testing::Test {
protected:
    // recorder is declared before model, so its environment exists when ScreenRecorder::make uses
    // it.
    explicit ConfigurationWindowTest(Mode mode = Mode::video)
        : model(ScreenRecorder::make(mode, recorder.environment()))
    {
        // Access granted and both devices on, as the controller leaves a movie recording.
        for (const bool camera : {true, false}) {
            recorder::MediaDevice device = camera ? devices().camera() : devices().microphone();
            device.isAuthorized = true;
            device.isOn = true;
            camera ? devices().setCamera(device) : devices().setMicrophone(device);
        }
        // Screen recording is authorized before the controller is built, so the panel starts with
        // Record enabled.
        model->setScreenRecordingAuthorized(true);
        controller = std::make_unique<app::ScreenRecorderConfigurationWindowController>(*model, windowSystem);
        controller->window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));
    }

    recorder::DeviceManager& devices() { return *model->deviceManager(); }
    QQuickWindow& window() { return controller->window(); }
    // Clicks an item of the panel by its object name; the tests ASSERT on the result wherever the
    // next step depends on the click.
    bool click(const QString& name) { return tarnvik::testing::click(window(), name); }

    RecorderEnvironment recorder;
    std::shared_ptr<ScreenRecorder> model;
    // windowSystem is declared before controller, so it is destroyed after the controller that was
    // built on it.
    tarnvik::testing::FakeWindowSystem windowSystem;
    std::unique_ptr<app::ScreenRecorderConfigurationWindowController> controller;
};

class GifConfigurationWindowTest : public ConfigurationWindowTest {
protected:
    GifConfigurationWindowTest() : ConfigurationWindowTest(Mode::gif) { }
};

} // namespace

TEST_F(ConfigurationWindowTest, WithEverythingGrantedItShowsTheChoiceTheCameraTheMicrophoneAndTheBar)
{
    for (const char* shown :
        {"selectionPicker", "cameraSection", "microphoneSection", "cancelButton", "recordButton"})
        EXPECT_TRUE(isShown(window(), shown)) << shown;
    for (const char* hidden : {"screenPermissionText", "cameraPermissionText", "microphonePermissionText",
             "cameraList", "microphoneList", "failureMessage", "systemAudioProblem"})
        EXPECT_FALSE(isShown(window(), hidden)) << hidden;
    EXPECT_TRUE(isEnabled(window(), "recordButton"));
    const QStringList texts = tarnvik::testing::textsOf(window().contentItem());
    for (const char* text :
        {"Fullscreen", "Region", "Test Camera", "Synthetic microphone", "Cancel", "Record"})
        EXPECT_TRUE(texts.contains(text)) << text;
    EXPECT_EQ(window().width(), 260);
    EXPECT_TRUE(windowSystem.isOnAllDesktops(window()));
    // More than four colours in the grabbed panel show that it was actually drawn, not left as a
    // flat fill.
    EXPECT_GT(
        tarnvik::testing::colourCount(tarnvik::testing::grabAndSave(window(), "configuration-panel")), 4);
}

// Where the platform could list no microphone, the section showed "None" and why was in the log alone.
TEST_F(ConfigurationWindowTest, DevicesThatCannotBeListedSayWhyInTheirSection)
{
    EXPECT_FALSE(isShown(window(), "microphoneUnavailableText"));
    // The failure text reaches the section after "unavailable: ". The wait allows up to 5 s for
    // the section to pick up the failed listing.
    recorder.microphones->failListings(QStringLiteral("no sound server"));
    recorder.microphones->setDefaultDevice(std::nullopt);

    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown(window(), "microphoneUnavailableText"); }, 5000));
    EXPECT_EQ(tarnvik::testing::itemNamed(window(), "microphoneUnavailableText")->property("text").toString(),
        "Tarnvik can't list your microphones: unavailable: no sound server");
    // Only the microphone listing fails, so the camera section shows no such text.
    EXPECT_FALSE(isShown(window(), "cameraUnavailableText"));
    tarnvik::testing::grabAndSave(window(), "configuration-panel-microphones-unavailable");

    // Clearing the failure takes the text away again within 5 s.
    recorder.microphones->failListings(std::nullopt);
    recorder.microphones->setDefaultDevice(std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isShown(window(), "microphoneUnavailableText"); }, 5000));
}

TEST_F(ConfigurationWindowTest, RecordStaysDisabledUntilScreenRecordingIsAvailable)
{
    // Withdrawing access while the panel is open updates it at once: the permission text shows and
    // Record is disabled.
    model->setScreenRecordingAuthorized(false);
    EXPECT_TRUE(isShown(window(), "screenPermissionText"));
    EXPECT_FALSE(isEnabled(window(), "recordButton"));
    EXPECT_TRUE(tarnvik::testing::textsOf(window().contentItem())
                    .filter("check that you are signed in to one and that DISPLAY names its X server")
                    .size()
        == 1);
    // Both a click and Return are tried; neither may start a recording, so the model stays idle.
    click("recordButton");
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_TRUE(model->isIdle());

    model->setScreenRecordingAuthorized(true);
    EXPECT_FALSE(isShown(window(), "screenPermissionText"));
    EXPECT_TRUE(isEnabled(window(), "recordButton"));
}

TEST_F(ConfigurationWindowTest, ChoosingACameraKeepsItsSwitchChangesTheNameAndClosesTheList)
{
    // A second camera is plugged in, and the current one is switched off first, so the test can
    // check that the new choice keeps the off state.
    recorder.cameras->plugIn({QStringLiteral("/dev/video8"), QStringLiteral("Second Camera")});
    ASSERT_TRUE(click("cameraToggle"));
    ASSERT_FALSE(devices().camera().isOn);

    ASSERT_TRUE(click("cameraExpand"));
    EXPECT_TRUE(isShown(window(), "cameraList"));
    ASSERT_TRUE(isShown(window(), "cameraRow1"));
    ASSERT_TRUE(click("cameraRow1"));

    // Choosing a row changes only the device: the switch stays off, access stays granted, the list
    // closes and the shown name follows the new camera.
    EXPECT_EQ(devices().camera().device->id, "/dev/video8");
    EXPECT_FALSE(devices().camera().isOn);
    EXPECT_TRUE(devices().camera().isAuthorized);
    EXPECT_FALSE(isShown(window(), "cameraList"));
    EXPECT_EQ(
        tarnvik::testing::itemNamed(window(), "cameraName")->property("text").toString(), "Second Camera");
}

TEST_F(ConfigurationWindowTest, TheSwitchOnlyTurnsTheDeviceOnOrOff)
{
    // The device and its access are compared with a copy taken before the toggle.
    const recorder::MediaDevice before = devices().microphone();
    ASSERT_TRUE(click("microphoneToggle"));
    EXPECT_FALSE(devices().microphone().isOn);
    EXPECT_EQ(devices().microphone().device, before.device);
    EXPECT_EQ(devices().microphone().isAuthorized, before.isAuthorized);
    ASSERT_TRUE(click("microphoneToggle"));
    EXPECT_TRUE(devices().microphone().isOn);
}

TEST_F(ConfigurationWindowTest, ASectionWhoseAccessIsNotGrantedSaysWhatToCheckAndStaysUsable)
{
    // Only isAuthorized changes; the camera stays on.
    recorder::MediaDevice camera = devices().camera();
    camera.isAuthorized = false;
    devices().setCamera(camera);

    EXPECT_TRUE(isShown(window(), "cameraPermissionText"));
    EXPECT_EQ(tarnvik::testing::itemNamed(window(), "cameraPermissionText")->property("text").toString(),
        "Camera access not granted. Check that no other application is using it and that you may open video "
        "devices.");
    // The list still opens while access is not granted.
    EXPECT_TRUE(click("cameraExpand"));
    EXPECT_TRUE(isShown(window(), "cameraList"));
}

TEST_F(ConfigurationWindowTest, TheChoiceOfRegionGoesToTheRecorderAndIsStoredForTheNextMovie)
{
    // The choice goes to the model and is written at once under SettingsManager::selectionKey as
    // "region"; choosing full screen again updates the model.
    ASSERT_TRUE(click("regionSegment"));
    EXPECT_TRUE(model->selectsRegion());
    EXPECT_EQ(app::standardUserDefaults()->value(app::SettingsManager::selectionKey).toString(), "region");
    ASSERT_TRUE(click("fullScreenSegment"));
    EXPECT_FALSE(model->selectsRegion());
}

TEST_F(ConfigurationWindowTest, SystemAudioIsAnOptionOfTheMicrophonesAndItsProblemShows)
{
    // systemAudioRow is in the microphone list, so the list is opened first.
    ASSERT_TRUE(click("microphoneExpand"));
    ASSERT_TRUE(click("systemAudioRow"));
    EXPECT_TRUE(model->includeSystemAudio());

    // The problem text is set on the model; the panel only has to show it.
    model->setSystemAudioProblem(
        QStringLiteral("System audio is off: no sound server (PulseAudio or PipeWire) answers."));
    EXPECT_TRUE(isShown(window(), "systemAudioProblem"));
}

// System audio goes into a movie mixed with the microphone: without a microphone that records, the movie
// would have no sound at all, so the panel says so before the recording.
TEST_F(ConfigurationWindowTest, SystemAudioWithoutAMicrophoneOnSaysTheMovieWillHaveNoSound)
{
    ASSERT_TRUE(click("microphoneExpand"));
    ASSERT_TRUE(click("systemAudioRow"));
    ASSERT_TRUE(model->includeSystemAudio());
    // The warning stays hidden while the microphone is on.
    EXPECT_FALSE(isShown(window(), "systemAudioNeedsMicrophone")) << "the microphone is on";

    // Switching the microphone off leaves no enabled device, which is the case the warning is for.
    ASSERT_TRUE(click("microphoneToggle"));
    ASSERT_FALSE(devices().microphone().enabledDevice());
    ASSERT_TRUE(isShown(window(), "systemAudioNeedsMicrophone"));
    EXPECT_EQ(
        tarnvik::testing::itemNamed(window(), "systemAudioNeedsMicrophone")->property("text").toString(),
        "System audio is recorded together with a microphone: choose one and switch it on, or the movie "
        "will have no sound.");
    // The window grows to take the text in at its next frame.
    ASSERT_TRUE(tarnvik::testing::waitForFrame(window()) && tarnvik::testing::waitForFrame(window()));
    tarnvik::testing::grabAndSave(window(), "configuration-panel-system-audio-without-microphone");

    // Turning system audio off hides the warning, though the microphone is still off.
    model->setIncludeSystemAudio(false);
    EXPECT_FALSE(isShown(window(), "systemAudioNeedsMicrophone")) << "no system audio is asked for";
}

TEST_F(ConfigurationWindowTest, WithoutMicrophonesTheListSaysSoAndOffersNoSystemAudio)
{
    // Pulling out the only microphone empties the list, so the shown name falls back to "None".
    recorder.microphones->pullOut(RecorderEnvironment::microphone.id);
    ASSERT_TRUE(click("microphoneExpand"));
    EXPECT_TRUE(tarnvik::testing::textsOf(window().contentItem()).contains("No microphones available"));
    EXPECT_FALSE(isShown(window(), "systemAudioRow"));
    EXPECT_EQ(tarnvik::testing::itemNamed(window(), "microphoneName")->property("text").toString(), "None");
}

TEST_F(ConfigurationWindowTest, CancelClosesThePanelAndItsOwnerHearsIt)
{
    // The spy counts windowWillClose; Cancel must emit it exactly once and hide the window.
    QSignalSpy closing(controller.get(), &app::ScreenRecorderConfigurationWindowController::windowWillClose);
    ASSERT_TRUE(click("cancelButton"));
    EXPECT_EQ(closing.size(), 1);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(ConfigurationWindowTest, AFailedRecordingSaysWhyOnTop)
{
    // With no displays to capture the recording fails; up to 10 s are allowed for the failure to
    // reach the panel.
    recorder.captureDevices->setDisplays({});
    ASSERT_TRUE(click("recordButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown(window(), "failureMessage"); }, 10000));
    EXPECT_EQ(tarnvik::testing::itemNamed(window(), "failureMessage")->property("text").toString(),
        "The recording could not be made: there is no display to capture.");
}

TEST_F(GifConfigurationWindowTest, AGifRecorderShowsOnlyTheBar)
{
    // In gif mode the selection, camera and microphone sections are all hidden, and Record still
    // shows.
    for (const char* hidden : {"selectionSection", "cameraSection", "microphoneSection"})
        EXPECT_FALSE(isShown(window(), hidden)) << hidden;
    EXPECT_TRUE(isShown(window(), "recordButton"));
}
