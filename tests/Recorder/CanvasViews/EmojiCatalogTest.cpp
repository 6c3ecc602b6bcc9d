/*
 * Checks the emoji catalogue both as a model and as data: the order of its categories, its search
 * and category filters, how its parser treats bad lines, and that the bundled list matches what
 * the generator script makes of the installed Unicode emoji file.
 */
#include "Recorder/CanvasViews/EmojiCatalog.h"

#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using tarnvik::recorder::EmojiCatalog;

TEST(EmojiCatalogTest, TheListHoldsTheUnicodeGroupsInOrderWithoutComponentsOrSkinTones)
{
    EmojiCatalog catalog;
    // There are nine categories, so index 8 is the last one, "Flags".
    EXPECT_EQ(catalog.categories(),
        (QStringList {"Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink",
            "Travel & Places", "Activities", "Objects", "Symbols", "Flags"}));
    EXPECT_EQ(catalog.emojiAt(0), QStringLiteral("😀")) << "the first category is shown first";
    EXPECT_EQ(catalog.categoryEmoji(8), QStringLiteral("🏁"));
    int skinTones = 0;
    // Adding the bool counts every entry whose name contains "skin tone".
    for (const EmojiCatalog::Entry& entry : EmojiCatalog::entries())
        skinTones += entry.name.contains(QStringLiteral("skin tone"));
    EXPECT_EQ(skinTones, 0);
    EXPECT_GT(EmojiCatalog::entries().size(), 1500);
}

TEST(EmojiCatalogTest, SearchFindsEveryEmojiWhoseNameHoldsEachWord)
{
    EmojiCatalog catalog;
    // Case and surrounding spaces are ignored. Each word must appear somewhere in the name, not as
    // one phrase.
    catalog.setSearchText(QStringLiteral("  Red HEART "));
    ASSERT_GT(catalog.count(), 0);
    QStringList found;
    for (int row = 0; row < catalog.count(); ++row)
        found.append(catalog.data(catalog.index(row), EmojiCatalog::nameRole).toString());
    EXPECT_TRUE(found.contains(QStringLiteral("red heart")));
    for (const QString& name : found)
        EXPECT_TRUE(name.contains(QStringLiteral("red")) && name.contains(QStringLiteral("heart")))
            << name.toStdString();

    catalog.setSearchText(QStringLiteral("no such emoji anywhere"));
    EXPECT_EQ(catalog.count(), 0);
    // An empty search text lifts the word filter, so the category alone decides what is shown.
    catalog.setSearchText({});
    catalog.setCategory(8);
    EXPECT_EQ(catalog.emojiAt(0), QStringLiteral("🏁"));
}

TEST(EmojiCatalogTest, MalformedLinesAreLeftOut)
{
    // Only the first line, which has three fields, survives. "broken line" has no tabs, the "A"
    // line has an empty emoji field and the last line is empty.
    const auto entries = EmojiCatalog::parse("Flags\t🏁\tchequered flag\nbroken line\nA\t\tno emoji\n\n");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, QStringLiteral("chequered flag"));
}

// The list in the program is what the generator makes of the Unicode data installed here.
TEST(EmojiCatalogTest, TheCheckedInListIsTheGeneratorsOutput)
{
    const QString source = QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt"); // unicode-data
    QProcess generator;
    generator.start(QStringLiteral(TARNVIK_SOURCE_DIR "/scripts/generate-emoji-list"), {source});
    // The script gets 30 s. On a non-zero exit its standard error is printed.
    ASSERT_TRUE(generator.waitForFinished(30'000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    QFile checkedIn(QStringLiteral(TARNVIK_SOURCE_DIR "/Recorder/CanvasViews/resources/emoji.tsv"));
    ASSERT_TRUE(checkedIn.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so any difference in order, spacing or line ends fails.
    EXPECT_TRUE(generator.readAllStandardOutput() == checkedIn.readAll());
}
