/*
 * These tests check HexColor parsing, value semantics and JSON coding. fromHexString accepts only
 * certain text lengths, keeps the original text in hexString and stores each channel as a fraction
 * of 255. Equality and hashing include the text, while color() compares channels only. fromJson
 * throws DecodingError carrying a dotted coding path.
 */
#include "UICore/HexColor.h"

#include "Util/DecodingError.h"
#include "tests/support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tarnvik;
using uicore::HexColor;

TEST(HexColorTest, ReadsSixDigitsWithOrWithoutAHash)
{
    struct Case {
        const char* text;
        std::optional<std::array<int, 3>> channels;
    };
    // Six or seven characters pass the length check; "#FFF" (4) and "#FF8000FF" (9) fail. Parsing
    // reads leading hex digits: "#12G456" stops at G, giving 0x12 = 18 in blue. "#12345" reads
    // 0x012345, giving 1, 35, 69. Text with no leading digit, such as "GGGGGG" or the accented
    // letters, gives nullopt.
    const Case cases[] = {
        {"#FF8000", std::array {255, 128, 0}},
        {"ff8000", std::array {255, 128, 0}},
        {"FB81DF", std::array {251, 129, 223}},
        {"#FFF", std::nullopt},
        {"#FF8000FF", std::nullopt},
        {"#12G456", std::array {0, 0, 18}},
        {"0xFFFF", std::array {0, 255, 255}},
        {"GGGGGG", std::nullopt},
        {"#12345", std::array {1, 35, 69}},
        {" 12345", std::array {1, 35, 69}},
        {"", std::nullopt},
        {"#\u00e9\u00e9\u00e9\u00e9\u00e9", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<HexColor> color = HexColor::fromHexString(QString::fromUtf8(c.text));
        ASSERT_EQ(color.has_value(), c.channels.has_value());
        if (!color)
            continue;
        // The stored text is the input as given, including any "#" or leading space.
        EXPECT_EQ(color->hexString, QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(color->red, (*c.channels)[0] / 255.0);
        EXPECT_DOUBLE_EQ(color->green, (*c.channels)[1] / 255.0);
        EXPECT_DOUBLE_EQ(color->blue, (*c.channels)[2] / 255.0);
    }
}

TEST(HexColorTest, CountsCharactersAsPeopleSeeThem)
{
    // Six emoji are twelve UTF-16 units but six characters: the length passes, the scan finds no digit.
    EXPECT_EQ(HexColor::fromHexString(
                  QString::fromUtf8("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600")),
        std::nullopt);
    // "#" plus five digits and a combining accent: seven characters.
    const std::optional<HexColor> accented = HexColor::fromHexString(QString::fromUtf8("#12345e\u0301"));
    // The digits before the combining accent read as 0x12345E, so blue is 0x5E, which is 94.
    ASSERT_TRUE(accented.has_value());
    EXPECT_DOUBLE_EQ(accented->blue, 0x5e / 255.0);
}

TEST(HexColorTest, TextIsPartOfTheValue)
{
    const HexColor withHash = *HexColor::fromHexString(QStringLiteral("#FF8000"));
    const HexColor without = *HexColor::fromHexString(QStringLiteral("ff8000"));
    // Only the text differs, yet the values are unequal. The set keeps 2 entries because hashing
    // follows that equality.
    EXPECT_NE(withHash, without);
    EXPECT_EQ(withHash.color(), without.color());
    EXPECT_EQ(withHash.color(), QColor(255, 128, 0));
    EXPECT_EQ((QSet<HexColor> {withHash, without, withHash}).size(), 2);
    // The white and black constants are spelled without a "#".
    EXPECT_EQ(HexColor::white, *HexColor::fromHexString(QStringLiteral("FFFFFF")));
    EXPECT_EQ(HexColor::black, *HexColor::fromHexString(QStringLiteral("000000")));
}

TEST(HexColorTest, RoundTripsThroughJsonAsStored)
{
    const HexColor preset = *HexColor::fromHexString(QStringLiteral("FB81DF"));
    EXPECT_EQ(HexColor::fromJson(preset.toJson()), preset);
    // QJsonObject lists its keys in sorted order, so this pins exactly four stored fields.
    EXPECT_EQ(preset.toJson().keys(), QStringList({"blue", "green", "hexString", "red"}));

    // A stored colour whose text and channels disagree keeps both.
    const QJsonObject odd {{"hexString", "#000000"}, {"red", 1.0}, {"green", 0.5}, {"blue", 0.25}};
    // The text and channels are decoded independently, with no cross-check.
    const HexColor decoded = HexColor::fromJson(odd);
    EXPECT_EQ(decoded.hexString, QStringLiteral("#000000"));
    EXPECT_DOUBLE_EQ(decoded.red, 1.0);
}

TEST(HexColorTest, RefusesIncompleteJsonWithItsPath)
{
    try {
        // Green is a string here and blue is missing. A typeMismatch at "background.green" shows
        // green is checked before blue.
        HexColor::fromJson(
            QJsonObject {{"hexString", "#000000"}, {"red", 1}, {"green", "0"}}, QStringLiteral("background"));
        FAIL() << "decoded an incomplete colour";
    } catch (const util::DecodingError& error) {
        EXPECT_EQ(error.kind(), util::DecodingErrorKind::typeMismatch);
        EXPECT_EQ(error.codingPath(), QStringLiteral("background.green"));
    }
    try {
        // With green fixed, the missing blue is reported as keyNotFound, and the full path appears
        // in the message.
        HexColor::fromJson(
            QJsonObject {{"hexString", "#000000"}, {"red", 1}, {"green", 0}}, QStringLiteral("background"));
        FAIL() << "decoded an incomplete colour";
    } catch (const util::DecodingError& error) {
        EXPECT_EQ(error.kind(), util::DecodingErrorKind::keyNotFound);
        EXPECT_TRUE(error.message().contains(QStringLiteral("background.blue")));
    }
}
