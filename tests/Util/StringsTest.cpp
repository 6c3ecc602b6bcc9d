#include "Util/Strings.h"

#include "Util/Inflect.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tarnvik;

TEST(StringsTest, CollapsesWhitespaceAtTheEndsOnly)
{
    struct Case {
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", " "},
        {"\t\n", " "},
        {"\ta", "a"},
        {"a\n", "a"},
        {"  hello  ", " hello "},
        {" hello\t", " hello"},
        {"hello   world", "hello   world"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(util::collapsingWhitespace(QString::fromLatin1(c.input)), QString::fromLatin1(c.output));
    }
}

TEST(StringsTest, KnowsItsThreeWhitespaceCharacters)
{
    EXPECT_TRUE(util::isWhitespace(QChar(u' ')));
    EXPECT_TRUE(util::isWhitespace(QChar(u'\t')));
    EXPECT_TRUE(util::isWhitespace(QChar(u'\n')));
    EXPECT_FALSE(util::isWhitespace(QChar(u'\r')));
    EXPECT_FALSE(util::isWhitespace(QChar(u'\v')));
    EXPECT_TRUE(util::isSpace(u' '));
    EXPECT_TRUE(util::isNewline(u'\n'));
    EXPECT_TRUE(util::isTab(u'\t'));
    EXPECT_TRUE(util::isWhitespace(QStringView(u"")));
    EXPECT_TRUE(util::isWhitespace(QStringView(u" \r\n\u00A0")));
    EXPECT_FALSE(util::isWhitespace(QStringView(u" a ")));
}

TEST(StringsTest, ShowsInvisiblesAndMakesSoftTabs)
{
    EXPECT_EQ(util::showingInvisibles(QStringLiteral("a\tb\nc\rd\ve f")),
        QString::fromUtf8("a\u2409b\u2424c\u240Dd\u240Be\u2420f"));
    EXPECT_EQ(util::softTab(4), QStringLiteral("    "));
    EXPECT_EQ(util::softTab(2, u'-'), QStringLiteral("--"));
}

TEST(StringsTest, WritesOutControlCharactersAndLeavesEverythingElse)
{
    const struct {
        QString text;
        const char* escaped;
    } cases[] = {
        {QStringLiteral("plain \u00e9 \U0001F600 \\n"), "plain \u00e9 \U0001F600 \\n"},
        {QStringLiteral("a\nb\rc\td"), "a\\nb\\rc\\td"},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("del\x7f c1\u0085 ls\u2028 ps\u2029"),
            "nul\\u{0}del\\u{7f} c1\\u{85} ls\\u{2028} ps\\u{2029}"},
        {QString(), ""},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(escaped);
        EXPECT_EQ(util::escapingControlCharacters(text), QString::fromUtf8(escaped));
        EXPECT_EQ(util::containsControlCharacters(text), text != util::escapingControlCharacters(text));
    }
}

TEST(InflectTest, PluralisesPeopleAndEverythingElse)
{
    const QString person = QStringLiteral("person");
    EXPECT_EQ(util::Inflect::pluralizeWithLeadingCount(person, 1), QStringLiteral("1 person"));
    EXPECT_EQ(util::Inflect::pluralizeWithLeadingCount(person, 2), QStringLiteral("2 people"));
    EXPECT_EQ(util::Inflect::pluralizeWithLeadingCount(person, 0), QStringLiteral("0 people"));
    EXPECT_EQ(
        util::Inflect::pluralizeWithLeadingCount(QStringLiteral("Person"), 3), QStringLiteral("3 People"));
    EXPECT_EQ(util::Inflect::pluralize(QStringLiteral("PERSON")), QStringLiteral("PERSONs"));
    EXPECT_EQ(util::Inflect::pluralize(QStringLiteral("video"), -1), QStringLiteral("videos"));
    EXPECT_EQ(
        util::Inflect::pluralize(QStringLiteral("video"), std::vector<int> {1}), QStringLiteral("video"));
    EXPECT_EQ(util::Inflect::pluralizeWithLeadingCount(QStringLiteral("tag"), QList<int> {1, 2}),
        QStringLiteral("2 tags"));
}
