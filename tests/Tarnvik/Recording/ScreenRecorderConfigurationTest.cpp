/*
 * Checks the pure rules of the recording configuration with table-driven cases. It covers how
 * selection names map to values and back, which modes count as movies and how fast each captures,
 * which display is chosen, and how GIF and movie frame sizes come from a region. Each row runs
 * under SCOPED_TRACE so a failing row names itself.
 */
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

#include "Tarnvik/Recording/GifRecorderOutput.h"
#include "Tarnvik/Recording/VideoRecorderDataOutput.h"
#include "tests/support/QtPrinters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tarnvik;
using app::ScreenRecorderConfiguration;
using Mode = ScreenRecorderConfiguration::Mode;
using Selection = ScreenRecorderConfiguration::Selection;

namespace {

TEST(ScreenRecorderConfigurationTest, SelectionsReadBackFromTheirRawValuesOnly)
{
    struct Case {
        const char* text;
        std::optional<Selection> selection;
    };
    // Only the exact raw spellings parse: a capital letter, a space or an empty string gives
    // nullopt rather than a near match.
    const Case cases[] = {
        {"region", Selection::region},
        {"fullScreen", Selection::fullScreen},
        {"Region", std::nullopt},
        {"", std::nullopt},
        {"full screen", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ScreenRecorderConfiguration::selection(QString::fromUtf8(row.text)), row.selection);
        // The round trip runs only for rows that parse, so rawValue is checked as the inverse of
        // selection.
        if (row.selection) {
            EXPECT_EQ(ScreenRecorderConfiguration::rawValue(*row.selection), QString::fromUtf8(row.text));
        }
    }
}

TEST(ScreenRecorderConfigurationTest, MoviesAreTheModesBeforeGifAndRunAtThirtyFramesGifsAtTen)
{
    // One configuration is reused for every row, and only its mode changes, so the frame duration
    // depends on the mode alone.
    ScreenRecorderConfiguration configuration(QUrl::fromLocalFile("/tmp/x.mp4"));
    struct Case {
        Mode mode;
        bool isMovie;
        std::chrono::microseconds minFrameDuration;
    };
    // 33'333 µs is one thirtieth of a second with the fraction dropped (1'000'000 / 30 =
    // 33'333.3), and 100'000 µs is one tenth.
    for (const Case& row : {Case {Mode::canvas, true, std::chrono::microseconds(33'333)},
             Case {Mode::video, true, std::chrono::microseconds(33'333)},
             Case {Mode::gif, false, std::chrono::microseconds(100'000)}}) {
        SCOPED_TRACE(app::modeName(row.mode).toStdString());
        configuration.mode = row.mode;
        EXPECT_EQ(configuration.isMovie(), row.isMovie);
        EXPECT_EQ(configuration.minFrameDuration(), row.minFrameDuration);
    }
}

TEST(ScreenRecorderConfigurationTest, TheCapturedDisplayIsTheNamedOneElseTheMainOneElseTheFirst)
{
    const auto display = [](std::uint32_t id, bool isMain) {
        platform::Display display;
        display.id = id;
        display.isMain = isMain;
        return display;
    };
    ScreenRecorderConfiguration configuration(QUrl::fromLocalFile("/tmp/x.mp4"));
    struct Case {
        const char* name;
        std::optional<std::uint32_t> displayID;
        QList<platform::Display> displays;
        std::optional<std::uint32_t> chosen;
    };
    // The chosen display is the named one if listed, else the main one, else the first. In "an
    // unknown display", 12 is not listed, so 7 wins as the main one although it comes second. An
    // empty list gives nullopt.
    const Case cases[] = {
        {"the named display", 9, {display(7, true), display(9, false)}, 9},
        {"no display named", std::nullopt, {display(9, false), display(7, true)}, 7},
        {"an unknown display", 12, {display(9, false), display(7, true)}, 7},
        {"no main display", 12, {display(9, false), display(7, false)}, 9},
        {"no display at all", 7, {}, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        configuration.displayID = row.displayID;
        const auto chosen = configuration.captureDisplay(row.displays);
        // Only the ids are compared, so an optional display maps onto the expected optional id.
        EXPECT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, row.chosen);
    }
}

TEST(RecordingSizeTest, AGifIsAtMostEightHundredPixelsOnItsLongerSide)
{
    struct Case {
        QSizeF region;
        QSize gif;
    };
    // The longer side is scaled to 800 and the other side keeps the ratio: 1920×1080 gives 800 and
    // 1080·800/1920 = 450. A region already within 800 keeps its size. Negative, NaN or infinite
    // sides give a default QSize.
    const Case cases[] = {
        {{1920, 1080}, {800, 450}},
        {{1440, 900}, {800, 500}},
        {{500, 1000}, {400, 800}},
        {{900, 900}, {800, 800}},
        {{800, 801}, {799, 800}},
        {{800, 800}, {800, 800}},
        {{640, 480}, {640, 480}},
        {{0.5, 100}, {0, 100}},
        {{-400, 300}, {}},
        {{400, std::nan("")}, {}},
        {{std::numeric_limits<double>::infinity(), 300}, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.region));
        EXPECT_EQ(QSizeF(app::GifRecorderOutput::gifSize(row.region)), QSizeF(row.gif));
    }
}

TEST(RecordingSizeTest, AMoviesFrameIsTheCapturedAreaInEvenDevicePixels)
{
    struct Case {
        QSizeF points;
        double devicePixelRatio;
        QSize frame;
    };
    // Points are multiplied by the ratio and each side is brought down to an even number. 801×451
    // gives 800×450, and 400.5·1.5 = 600.75 with 300.25·1.5 = 450.375 gives 600×450. An empty area
    // still gives 2×2.
    const Case cases[] = {
        {{1440, 900}, 2, {2880, 1800}},
        {{1280, 720}, 2, {2560, 1440}},
        {{1920, 1080}, 1, {1920, 1080}},
        {{801, 451}, 1, {800, 450}},
        {{400.5, 300.25}, 1.5, {600, 450}},
        {{0, 0}, 1, {2, 2}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::PrintToString(row.points));
        EXPECT_EQ(QSizeF(app::VideoRecorderDataOutput::movieFrameSize(row.points, row.devicePixelRatio)),
            QSizeF(row.frame));
    }
}

} // namespace
