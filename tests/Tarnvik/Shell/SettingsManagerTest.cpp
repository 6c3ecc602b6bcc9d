/*
 * Tests how `SettingsManager` reads and writes the cursor and mouse-click switches and the saved
 * screen selection through the standard user defaults. The fixture points QSettings'
 * native-format, user-scope files at a temporary folder of its own, so nothing touches the real
 * user's settings. `store` and `stored` write and read raw values next to the manager, which lets
 * the tests check both how it interprets what is already stored and what it writes back.
 */
#include "Tarnvik/AppServices/SettingsManager.h"

#include "Tarnvik/AppServices/UserDefaults.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
using Mode = app::ScreenRecorderConfiguration::Mode;
using Selection = app::ScreenRecorderConfiguration::Selection;
using app::SettingsManager;

namespace {

// User defaults in a folder of the test's own.
class SettingsManagerTest : public ::testing::Test {
protected:
    SettingsManagerTest()
    {
        // `folder` is a member, built before this body runs, so its path already exists here;
        // QTemporaryDir removes it when the fixture ends.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }

    static void store(const QString& key, const QVariant& value)
    {
        app::standardUserDefaults()->setValue(key, value);
    }
    static QVariant stored(const QString& key) { return app::standardUserDefaults()->value(key); }

    QTemporaryDir folder;
};

} // namespace

// On first launch each switch is on, and each default is also written to the store, not just
// returned.
TEST_F(SettingsManagerTest, OnFirstLaunchBothSwitchesAreOnAndStored)
{
    SettingsManager settings;

    EXPECT_TRUE(settings.showMouseCursor());
    EXPECT_TRUE(settings.showMouseClicks());
    EXPECT_EQ(stored(SettingsManager::showCursorKey).toBool(), true);
    EXPECT_TRUE(stored(SettingsManager::showMouseClicksKey).isValid());
}

TEST_F(SettingsManagerTest, StoredValuesSurviveAndEveryAssignmentIsWrittenAndPublished)
{
    store(SettingsManager::showCursorKey, false);
    SettingsManager settings;
    EXPECT_FALSE(settings.showMouseCursor());
    EXPECT_EQ(stored(SettingsManager::showCursorKey).toBool(), false);

    QSignalSpy published(&settings, &SettingsManager::showMouseClicksChanged);
    // Two equal assignments both publish and both store: no comparison with the current value
    // skips either.
    settings.setShowMouseClicks(false);
    settings.setShowMouseClicks(false);
    EXPECT_EQ(published.size(), 2);
    // The stored false wins over the default true, and a fresh manager reads it back.
    EXPECT_FALSE(SettingsManager::boolForKey(SettingsManager::showMouseClicksKey, true));
    EXPECT_FALSE(SettingsManager().showMouseClicks());
}

TEST_F(SettingsManagerTest, BooleansAreReadAsTheUserDefaultsReadThem)
{
    struct Case {
        const char* name;
        QVariant value;
        bool expected;
    };
    // Accepted true values: a real bool, the texts "true" and "YES", and the number 1; "0", other
    // text and empty text read false, while an absent key falls back to the given default.
    const Case cases[] = {
        {"true", true, true},
        {"text true", QStringLiteral("true"), true},
        {"text YES", QStringLiteral("YES"), true},
        {"number 1", 1, true},
        {"text 0", QStringLiteral("0"), false},
        {"other text", QStringLiteral("maybe"), false},
        {"empty text", QString(), false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        store(QStringLiteral("key"), row.value);
        EXPECT_EQ(SettingsManager::boolForKey(QStringLiteral("key"), true), row.expected);
    }
    EXPECT_TRUE(SettingsManager::boolForKey(QStringLiteral("absent"), true));
    EXPECT_FALSE(SettingsManager::boolForKey(QStringLiteral("absent"), false));
}

TEST_F(SettingsManagerTest, OnlyTheExactTextRegionLoadsTheRegionSelection)
{
    EXPECT_EQ(SettingsManager::loadSelection(), Selection::fullScreen);
    struct Case {
        QVariant value;
        Selection expected;
    };
    // Only the exact lowercase text "region" gives the region selection; a different case, empty
    // text, a number or any other text loads full screen, as does an empty store.
    const Case cases[] = {
        {QStringLiteral("region"), Selection::region},
        {QStringLiteral("Region"), Selection::fullScreen},
        {QStringLiteral(""), Selection::fullScreen},
        {42, Selection::fullScreen},
        {QStringLiteral("fullScreen"), Selection::fullScreen},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.value.toString().toStdString());
        store(SettingsManager::selectionKey, row.value);
        EXPECT_EQ(SettingsManager::loadSelection(), row.expected);
    }
}

TEST_F(SettingsManagerTest, TheSelectionIsSavedForMovieRecordingsOnly)
{
    // Gif and canvas saves write nothing (the key stays invalid); only a video save stores
    // "region", which then loads back as the region selection.
    SettingsManager::saveSelection(Selection::region, Mode::gif);
    SettingsManager::saveSelection(Selection::region, Mode::canvas);
    EXPECT_FALSE(stored(SettingsManager::selectionKey).isValid());

    SettingsManager::saveSelection(Selection::region, Mode::video);
    EXPECT_EQ(stored(SettingsManager::selectionKey), QVariant(QStringLiteral("region")));
    EXPECT_EQ(SettingsManager::loadSelection(), Selection::region);
}
