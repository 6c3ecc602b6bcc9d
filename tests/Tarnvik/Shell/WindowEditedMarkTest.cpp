/*
 * Tabulates how WindowEditedMark::shownTitle turns a title holding the "[*]" placeholder into the
 * title shown while the window is clean and while it is edited.
 */
#include "Tarnvik/WindowKit/WindowEditedMark.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using tarnvik::app::WindowEditedMark;

TEST(WindowEditedMarkTest, TheTitlesPlaceholderShowsTheModifiedSignOnlyWhileEdited)
{
    // In these rows every single "[*]" becomes "*" when edited and nothing when clean. A doubled
    // "[*][*]" stands for a literal "[*]" in both states, and three in a row give that literal
    // followed by the placeholder. A title without one, or an empty title, passes unchanged.
    const struct {
        const char* title;
        const char* clean;
        const char* edited;
    } rows[] = {
        {"Canvas[*]", "Canvas", "Canvas*"},
        {"[*] Canvas", " Canvas", "* Canvas"},
        {"Canvas", "Canvas", "Canvas"},
        {"Canvas[*][*]", "Canvas[*]", "Canvas[*]"},
        {"Canvas[*][*][*]", "Canvas[*]", "Canvas[*]*"},
        {"A[*] B[*]", "A B", "A* B*"},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(
            WindowEditedMark::shownTitle(QString::fromUtf8(row.title), false), QString::fromUtf8(row.clean));
        EXPECT_EQ(
            WindowEditedMark::shownTitle(QString::fromUtf8(row.title), true), QString::fromUtf8(row.edited));
    }
}
