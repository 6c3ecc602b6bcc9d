/*
 * Runs one set of promises against both the X11 display list and the fake one, through
 * parameterised gtest cases. Each factory makes a fresh list for each test. The checks are these:
 * ids are nonzero and unique, and at most one display is flagged main. mainDisplay returns one of
 * the listed displays. Looking a display up by its id returns that same display, and reading the
 * list twice gives the same result. Pixel frames are non-empty and never overlap, and device pixel
 * ratios are at least 1.
 */
#include "Platform/X11/X11DisplayList.h"
#include "tests/support/Media/FakeDisplayList.h"
#include "tests/support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tarnvik;

namespace {

struct DisplayListFactory {
    const char* name;
    std::function<std::shared_ptr<platform::DisplayList>()> make;
};

// gtest calls this to print a parameter, so a failing case is reported by its factory's name.
void PrintTo(const DisplayListFactory& factory, std::ostream* out)
{
    *out << factory.name;
}

const DisplayListFactory displayListImplementations[] = {
    {"X11", [] { return std::make_shared<platform::X11DisplayList>(); }},
    {"Fake",
        [] {
            // The fake's two displays touch at x 0: the left one spans -1280 to -1, so the two
            // frames do not intersect.
            return std::make_shared<tarnvik::testing::FakeDisplayList>(QList<platform::Display>(
                {tarnvik::testing::fakeDisplay(3, QRect(-1280, 0, 1280, 1024), false),
                    tarnvik::testing::fakeDisplay(7, QRect(0, 0, 1920, 1080), true)}));
        }},
};

// What every display list promises, real or fake, to the recorder that picks a display from it.
class DisplayListConformance : public ::testing::TestWithParam<DisplayListFactory> {
protected:
    // Made in the member initialiser, so each test gets a new list from its own factory.
    std::shared_ptr<platform::DisplayList> m_list = GetParam().make();
};

TEST_P(DisplayListConformance, ListsEachDisplayOnceWithTheMainOneAmongThem)
{
    const QList<platform::Display> displays = m_list->displays();

    ASSERT_FALSE(displays.isEmpty());
    QSet<std::uint32_t> ids;
    int mainCount = 0;
    for (const platform::Display& display : displays) {
        EXPECT_NE(display.id, 0u);
        EXPECT_FALSE(ids.contains(display.id)) << display.id;
        ids.insert(display.id);
        // A bool adds 0 or 1, so this counts the displays flagged main.
        mainCount += display.isMain;
        EXPECT_EQ(m_list->display(display.id), display);
    }
    EXPECT_LE(mainCount, 1);
    const std::optional<platform::Display> main = m_list->mainDisplay();
    ASSERT_TRUE(main);
    EXPECT_TRUE(displays.contains(*main));
    // mainDisplay may return a display not flagged main only when no display is flagged at all.
    EXPECT_TRUE(main->isMain || mainCount == 0);
    // Id 0 is never a listed display's id (checked above), so looking it up must find nothing.
    EXPECT_FALSE(m_list->display(0));
    EXPECT_EQ(m_list->displays(), displays) << "read again, nothing changed";
}

TEST_P(DisplayListConformance, DisplaysHaveAreasOfTheirOwn)
{
    const QList<platform::Display> displays = m_list->displays();
    for (const platform::Display& display : displays) {
        SCOPED_TRACE(display.id);
        EXPECT_FALSE(display.pixelFrame.isEmpty());
        EXPECT_GE(display.devicePixelRatio, 1.0);
        EXPECT_FALSE(display.frame().isEmpty());
        for (const platform::Display& other : displays)
            if (other.id != display.id) {
                EXPECT_FALSE(other.pixelFrame.intersects(display.pixelFrame)) << other.id;
            }
    }
}

// The name function turns each factory's name into the suffix of the test names, such as
// Implementations/DisplayListConformance.X/X11.
INSTANTIATE_TEST_SUITE_P(Implementations, DisplayListConformance,
    ::testing::ValuesIn(displayListImplementations),
    [](const ::testing::TestParamInfo<DisplayListFactory>& info) { return std::string(info.param.name); });

} // namespace
