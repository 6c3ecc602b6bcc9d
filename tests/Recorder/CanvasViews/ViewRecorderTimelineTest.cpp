/*
 * Checks ViewRecorderTimeline's arithmetic in microseconds. Frame n is stamped at n × 1'000'000 /
 * rate, even when the frame is not written. Sound times are shifted once, by the time of the
 * latest frame when the first sound arrives, and that shift then holds.
 */
#include "Recorder/CanvasViews/ViewRecorderTimeline.h"

#include <gtest/gtest.h>

using tarnvik::recorder::ViewRecorderTimeline;

TEST(ViewRecorderTimelineTest, FrameNLiesAtNOverTheFrameRateDroppedFramesIncluded)
{
    ViewRecorderTimeline timeline(30);
    EXPECT_EQ(timeline.lastFrameTimeUs(), std::nullopt);
    EXPECT_EQ(timeline.takeFrameTimeUs(), 0);
    // 1'000'000 / 30 gives 33'333, truncated.
    EXPECT_EQ(timeline.takeFrameTimeUs(), 33'333);
    timeline.takeFrameTimeUs(); // a frame the writer had no room for still takes its place
    // The fourth frame, index 3, lies at 3 × 1'000'000 / 30 = 100'000.
    EXPECT_EQ(timeline.takeFrameTimeUs(), 100'000);
    EXPECT_EQ(timeline.lastFrameTimeUs(), 100'000);
    EXPECT_EQ(timeline.frameCount(), 4);
}

TEST(ViewRecorderTimelineTest, TheFirstSoundLiesAtTheVideoTimeOfItsArrivalAndTheRestFollowsOnWithoutAGap)
{
    ViewRecorderTimeline timeline(30);
    for (int frame = 0; frame < 31; ++frame)
        timeline.takeFrameTimeUs(); // the last frame lies at 1 s
    const std::int64_t hostStart = 5'000'000'000;
    // 31 frames put the last at index 30, 1'000'000 µs, so the first sound lands there and later
    // host times add on microsecond for microsecond.
    EXPECT_EQ(timeline.audioTimeUs(hostStart), 1'000'000);
    EXPECT_EQ(timeline.audioTimeUs(hostStart + 10'000), 1'010'000);
    timeline.takeFrameTimeUs();
    // A further frame at 1'033'333 does not change the shift: host start plus 500'000 still maps
    // to 1'500'000.
    EXPECT_EQ(timeline.audioTimeUs(hostStart + 500'000), 1'500'000) << "one shift for all the sound";
}

TEST(ViewRecorderTimelineTest, SoundBeforeAnyFrameTimeStartsAtZero)
{
    ViewRecorderTimeline timeline(25);
    // With no frame taken, the shift puts the first sound at 0. The next one lands 40'000 later.
    EXPECT_EQ(timeline.audioTimeUs(123'456), 0);
    EXPECT_EQ(timeline.audioTimeUs(123'456 + 40'000), 40'000);
}
