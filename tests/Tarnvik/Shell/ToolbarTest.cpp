/*
 * Tests Toolbar's list of item identifiers. setItems replaces the list: spaces and flexible spaces
 * stay wherever they repeat, while every other identifier is kept once, at its last place.
 * appendItems adds only identifiers not yet shown and publishes each call. removeItems drops the
 * first match of each identifier and logs the ones it cannot find.
 */
#include "Tarnvik/WindowKit/Toolbar.h"

#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarnvik;
using app::Toolbar;

namespace {

const QString flexible = Toolbar::flexibleSpaceIdentifier;
const QString space = Toolbar::spaceIdentifier;

} // namespace

TEST(ToolbarTest, SettingItemsShowsThemInOrderWithEveryOtherItemOnceAtItsLastPlace)
{
    struct Case {
        const char* name;
        QStringList items;
        QStringList shown;
    };
    // For example, {"a", "b", "a"}: the earlier "a" is dropped and the last one stays, giving
    // {"b", "a"}.
    const Case cases[] = {
        {"spaces repeat", {"a", flexible, "b", flexible}, {"a", flexible, "b", flexible}},
        {"an item repeats", {"a", "b", "a"}, {"b", "a"}},
        {"plain spaces repeat too", {space, "a", space, "a"}, {space, space, "a"}},
        {"nothing", {}, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Toolbar toolbar(QStringLiteral("TOOLBAR"));
        // Starting from other items shows that setItems replaces the list instead of merging into
        // it.
        toolbar.setItems({"old", "items"});

        toolbar.setItems(row.items);

        EXPECT_EQ(toolbar.itemIdentifiers(), row.shown);
    }
}

TEST(ToolbarTest, AppendingAddsOnlyItemsNotShownYetAndEveryChangeIsPublished)
{
    Toolbar toolbar(QStringLiteral("TOOLBAR"));
    toolbar.setItems({"a", flexible});
    QSignalSpy published(&toolbar, &Toolbar::itemIdentifiersChanged);

    // "b" and "c" are added, while "a" and the flexible space are skipped because they are already
    // shown. The second call adds nothing, yet two signals are expected, one for each call.
    toolbar.appendItems({"b", "a", flexible, "c"});
    toolbar.appendItems({"c"});

    EXPECT_EQ(toolbar.itemIdentifiers(), QStringList({"a", flexible, "b", "c"}));
    EXPECT_EQ(published.size(), 2);
}

TEST(ToolbarTest, RemovingTakesTheFirstItemOfEachAndLogsOnesNotShown)
{
    tarnvik::testing::ScopedLogCapture log;
    Toolbar toolbar(QStringLiteral("TOOLBAR"));
    toolbar.setItems({"a", flexible, "b", flexible});

    // The first flexible space goes, so the list is {"a", "b", flexible}. "missing" is only
    // logged, then "a" goes, leaving {"b", flexible}.
    toolbar.removeItems({flexible, "missing", "a"});

    EXPECT_EQ(toolbar.itemIdentifiers(), QStringList({"b", flexible}));
    EXPECT_EQ(log.texts(), QStringList({"[Toolbar] No item found in toolbar with identifier: missing"}));
}
