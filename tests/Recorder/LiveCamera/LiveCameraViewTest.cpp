/*
 * Creates a LiveCameraView and deletes it at once, then expects standard output to hold exactly
 * one deinit line naming it.
 */
#include "Recorder/LiveCamera/LiveCameraView.h"

#include "Util/StandardOutput.h"

#include <gtest/gtest.h>

using namespace tarnvik;

TEST(LiveCameraViewTest, ItsReleaseIsTracedAmongTheProgramsOwnLines)
{
    util::StandardOutputCapture printed;
    delete new recorder::LiveCameraView;
    EXPECT_EQ(printed.lines(), QStringList({"*** deinit: Recorder.LiveCameraView"}));
}
