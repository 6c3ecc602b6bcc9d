/*
 * These tests check that L10n accessors read from the strings table, that a missing key reads back
 * as the key itself, and that "%%" comes out as one "%". A count of the two generated accessor
 * lists guards against texts being added or dropped.
 */
#include "UICore/L10n.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using uicore::L10n;

TEST(L10nTest, ReadsTextsFromTheStringsTable)
{
    EXPECT_EQ(L10n::SignIn::getStartedButton(), QStringLiteral("Get started"));
    EXPECT_EQ(L10n::SignIn::your(), QStringLiteral("Your"));
    EXPECT_FALSE(L10n::okButton().isEmpty());
    // Rules out the missing-key fallback, which would return the key "OK_BUTTON" itself.
    EXPECT_NE(L10n::okButton(), QStringLiteral("OK_BUTTON"));
}

TEST(L10nTest, AMissingKeyReadsAsTheKey)
{
    // ALL_DONE has no entry, so the accessor returns its key.
    EXPECT_EQ(L10n::allDone(), QStringLiteral("ALL_DONE"));
    EXPECT_EQ(L10n::text(QStringLiteral("NO_SUCH_KEY")), QStringLiteral("NO_SUCH_KEY"));
}

TEST(L10nTest, ADoublePercentReadsAsOne)
{
    EXPECT_TRUE(L10n::uploadsBlankSlate().contains(QStringLiteral("100%")));
    EXPECT_FALSE(L10n::uploadsBlankSlate().contains(QStringLiteral("%%")));
}

TEST(L10nTest, EveryTextIsThere)
{
    // Both X-macro lists add to one count, so adding or removing a text means updating the 95
    // below.
    int count = 0;
#define TARNVIK_CHECK_TEXT(name, key)                                                                        \
    ++count;                                                                                                 \
    EXPECT_FALSE(L10n::name().isEmpty()) << key;
    TARNVIK_L10N_TEXTS(TARNVIK_CHECK_TEXT)
#undef TARNVIK_CHECK_TEXT
#define TARNVIK_CHECK_TEXT(name, key)                                                                        \
    ++count;                                                                                                 \
    EXPECT_FALSE(L10n::SignIn::name().isEmpty()) << key;
    TARNVIK_L10N_SIGN_IN_TEXTS(TARNVIK_CHECK_TEXT)
#undef TARNVIK_CHECK_TEXT
    EXPECT_EQ(count, 95);
}
