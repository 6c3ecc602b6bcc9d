/*
 * Checks that forFrameSize keeps the frame's width and height, and picks the x264 preset by size.
 * Cases up to 2560 × 1440 get veryfast; 2880 × 1800 and 3840 × 2160 get ultrafast.
 */
#include "Platform/FFmpeg/MovieSettings.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using tarnvik::platform::VideoTrackSettings;

TEST(MovieSettingsTest, LargerMoviesThanTwoAndAHalfKGetTheFastestPreset)
{
    struct Case {
        QSize size;
        QString preset;
    };
    const Case cases[] = {
        {{640, 360}, "veryfast"},
        {{1920, 1080}, "veryfast"},
        {{2560, 1440}, "veryfast"},
        {{2880, 1800}, "ultrafast"},
        {{3840, 2160}, "ultrafast"},
    };
    for (const Case& row : cases) {
        // Names the failing size in the output.
        SCOPED_TRACE(::testing::PrintToString(QSizeF(row.size)));
        const VideoTrackSettings settings = VideoTrackSettings::forFrameSize(row.size);
        EXPECT_EQ(settings.x264Preset, row.preset);
        EXPECT_EQ(QSize(settings.width, settings.height), row.size);
    }
}
