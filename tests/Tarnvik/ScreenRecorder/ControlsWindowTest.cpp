/*
 * Checks the controls bar shown during a recording. Controls puts a ScreenRecorder and a fake
 * window system together, and builds the window controller only when show() is called, so a test
 * can set the model's mode, selection and state first. A table test checks which buttons are
 * enabled or shown in each state. Other tests click the GIF cancel button and the pointer choice,
 * and follow a real recording from its running time to a finished file.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderControlsWindowController.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/FakeWindowSystem.h"
#include "tests/support/ScreenRecorder/RecorderEnvironment.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/ViewDriver.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using app::ScreenRecorder;
using Kind = app::ScreenRecorderState::Kind;
using Mode = app::ScreenRecorderConfiguration::Mode;
using Selection = app::ScreenRecorderConfiguration::Selection;
using tarnvik::testing::isEnabled;
using tarnvik::testing::isShown;

namespace {

// One row of the table: the mode, selection and state put into the model, then what the window
// must enable or show for them.
struct ControlsCase {
    const char* name;
    Mode mode;
    Selection selection;
    Kind state;
    bool stopEnabled;
    bool cancelEnabled;
    bool startShown;
    bool annotationShown;
    bool spinnerShown;
};

struct Controls {
    // recorder is declared before model, so recorder.environment() is ready when the initializer
    // calls it.
    explicit Controls(Mode mode) : model(ScreenRecorder::make(mode, recorder.environment())) { }

    QQuickWindow& show()
    {
        // The controller reads the model as it is now, so selection and state must be set before
        // show() is called.
        controller = std::make_unique<app::ScreenRecorderControlsWindowController>(*model, windowSystem);
        controller->showWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));
        return controller->window();
    }

    tarnvik::testing::RecorderEnvironment recorder;
    std::shared_ptr<ScreenRecorder> model;
    tarnvik::testing::FakeWindowSystem windowSystem;
    std::unique_ptr<app::ScreenRecorderControlsWindowController> controller;
};

} // namespace

TEST(ControlsWindowTest, StopAndCancelAreUsableExactlyWhileRecordingAndNeverBothDisabledWhileIdle)
{
    // The flags follow ControlsCase in order: stop enabled, trash enabled, start group, annotation
    // group, spinner. For example, a GIF that has not started enables neither stop nor trash but
    // shows its own start group. The annotation group is shown only for region recordings and
    // while finishing.
    const ControlsCase cases[] = {
        {"GIF before it starts: its own Record and Cancel", Mode::gif, Selection::region, Kind::idle, false,
            false, true, true, false},
        {"a region movie recording", Mode::video, Selection::region, Kind::recording, true, true, false, true,
            false},
        {"a full-screen movie recording: no pointer choice", Mode::video, Selection::fullScreen,
            Kind::recording, true, true, false, false, false},
        {"finishing: a spinner, nothing to press", Mode::video, Selection::region, Kind::finishingRecording,
            false, false, false, true, true},
        {"a GIF recording", Mode::gif, Selection::region, Kind::recording, true, true, false, true, false},
    };
    for (const ControlsCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets fresh Controls, so nothing carries over from the row before.
        Controls controls(row.mode);
        controls.model->setSelection(row.selection);
        controls.model->setState(row.state);
        const QQuickWindow& window = controls.show();

        EXPECT_EQ(isEnabled(window, "stopButton"), row.stopEnabled);
        EXPECT_EQ(isEnabled(window, "trashButton"), row.cancelEnabled);
        EXPECT_EQ(isShown(window, "startGroup"), row.startShown);
        EXPECT_EQ(isShown(window, "annotationGroup"), row.annotationShown);
        EXPECT_EQ(isShown(window, "spinner"), row.spinnerShown);
        // Either the spinner or the time shows, never both.
        EXPECT_EQ(isShown(window, "timeText"), !row.spinnerShown);
        // Something always ends a recording that is not finishing.
        if (row.state != Kind::finishingRecording) {
            // In the idle GIF row trash is disabled, so this check passes only through the shown
            // gifCancelButton.
            EXPECT_TRUE(isEnabled(window, "trashButton") || isShown(window, "gifCancelButton"));
        }
        // The bar is 44 high in every row.
        EXPECT_EQ(window.height(), 44);
    }
}

TEST(ControlsWindowTest, AGifNotStartedYetReadsZeroAndItsCancelEndsTheRecording)
{
    Controls controls(Mode::gif);
    QQuickWindow& window = controls.show();
    // A GIF that has not started shows a zero time.
    EXPECT_EQ(tarnvik::testing::itemNamed(window, "timeText")->property("text").toString(), "00:00");
    EXPECT_TRUE(controls.windowSystem.isOnAllDesktops(window));
    EXPECT_EQ(window.title(), "Controls");

    ASSERT_TRUE(tarnvik::testing::click(window, "gifCancelButton"));
    // The cancel button moves the model straight to recordingCanceled.
    EXPECT_EQ(controls.model->state().kind, Kind::recordingCanceled);
}

TEST(ControlsWindowTest, ThePointerChoiceSwitchesTheLaserPointer)
{
    Controls controls(Mode::video);
    controls.model->setSelection(Selection::region);
    controls.model->setState(Kind::recording);
    QQuickWindow& window = controls.show();

    ASSERT_TRUE(tarnvik::testing::click(window, "laserPointerSegment"));
    EXPECT_TRUE(controls.model->annotationToolsEnabled());
    ASSERT_TRUE(tarnvik::testing::click(window, "mousePointerSegment"));
    EXPECT_FALSE(controls.model->annotationToolsEnabled());
}

TEST(ControlsWindowTest, WhileRecordingTheTimeCountsAndStopFinishesTheFile)
{
    Controls controls(Mode::video);
    controls.model->setSelection(Selection::region);
    // A 320 × 180 region is set before show(), so the recording started next has an area to
    // capture.
    controls.model->setScreenRegionRect({0, 0, 320, 180});
    QQuickWindow& window = controls.show();
    controls.model->startRecording();

    const auto time = [&] {
        return tarnvik::testing::itemNamed(window, "timeText")->property("text").toString();
    };
    // The time is polled for up to 10 s; on failure the last text read is printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return time() == "00:01"; }, 10000)) << time().toStdString();
    tarnvik::testing::grabAndSave(window, "controls-recording");
    ASSERT_TRUE(tarnvik::testing::click(window, "stopButton"));
    // Stop shows the spinner at once; the model reaches finished only later, so that is polled.
    EXPECT_TRUE(isShown(window, "spinner"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controls.model->state().kind == Kind::finished; }, 10000));
}
