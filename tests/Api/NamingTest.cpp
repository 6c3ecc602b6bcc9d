/*
 * Checks the code generator's naming helpers against fixed expectations. Type names for nested
 * sets come from applying singular to a key and then upperFirst. Reserved names and names with a
 * leading double underscore gain a trailing underscore. Upper snake case enum values become lower
 * camel case. String literals are escaped so that they compile back to their input.
 */
#include "tools/GraphQLGenerator/Naming.h"

#include <gtest/gtest.h>

using namespace tarnvik::codegen;

TEST(NamingTest, NamesANestedSetAfterTheSingularOfItsKey)
{
    struct Case {
        const char* key;
        const char* type;
    };
    // The table mixes plain plurals (errors), -ies (replies → Reply), -es (addresses → Address)
    // and an irregular plural (children → Child). It also has words that end in s but stay as they
    // are (series, status) and words such as liked or done that are not plurals at all.
    const Case cases[] = {
        {"errors", "Error"},
        {"nodes", "Node"},
        {"replies", "Reply"},
        {"reportStats", "ReportStat"},
        {"children", "Child"},
        {"series", "Series"},
        {"homeSeries", "HomeSeries"},
        {"liked", "Liked"},
        {"tagged", "Tagged"},
        {"done", "Done"},
        {"undone", "Undone"},
        {"result", "Result"},
        {"pageInfo", "PageInfo"},
        {"search", "Search"},
        {"taggedUsers", "TaggedUser"},
        {"sharedWithMeVideos", "SharedWithMeVideo"},
        {"queueItems", "QueueItem"},
        {"cues", "Cue"},
        {"addresses", "Address"},
        {"status", "Status"},
    };
    for (const Case& c : cases) {
        // Names the key of a failing row in the gtest output, since the loop itself has no per-row
        // name.
        SCOPED_TRACE(c.key);
        // singular runs first and upperFirst second, for example "taggedUsers" → "taggedUser" →
        // "TaggedUser"; "homeSeries" comes back unchanged and only gains its capital.
        EXPECT_EQ(upperFirst(singular(c.key)), c.type);
    }
}

TEST(NamingTest, SpellsReservedNamesWithATrailingUnderscore)
{
    EXPECT_EQ(cppIdentifier("__typename"), "typename_");
    // The underscore suffix comes from the "__" prefix here, because the bare "unknown" is
    // expected to pass through unchanged.
    EXPECT_EQ(cppIdentifier("__unknown"), "unknown_");
    EXPECT_EQ(cppIdentifier("private"), "private_");
    EXPECT_EQ(cppIdentifier("emit"), "emit_");
    EXPECT_EQ(cppIdentifier("unknown"), "unknown");
    EXPECT_EQ(cppIdentifier("displayName"), "displayName");
    // The setter keeps the identifier's spelling: "__typename" becomes "typename_", which is
    // raised to "Typename_" behind "set".
    EXPECT_EQ(setterName("__typename"), "setTypename_");
    EXPECT_EQ(setterName("avatarUrl"), "setAvatarUrl");
}

TEST(NamingTest, NamesEnumCasesInLowerCamelCase)
{
    EXPECT_EQ(enumCaseName("IOS_SANDBOX"), "iosSandbox");
    EXPECT_EQ(enumCaseName("ON_CHANNEL"), "onChannel");
    // After camel casing, "PRIVATE" gives the reserved "private", so it gets the same trailing
    // underscore as cppIdentifier.
    EXPECT_EQ(enumCaseName("PRIVATE"), "private_");
    EXPECT_EQ(enumCaseName("UNKNOWN"), "unknown");
    EXPECT_EQ(enumCaseName("NEW_ZOOM_RECORDING"), "newZoomRecording");
}

TEST(NamingTest, WritesStringLiteralsThatCompileToTheSameText)
{
    // The raw literal on the right is the expected generated source text, with the quote,
    // backslash and newline each written as an escape.
    EXPECT_EQ(cppStringLiteral("a\"b\\c\nd"), R"("a\"b\\c\nd")");
    // Two question marks with a third character could read as a trigraph in older dialects.
    EXPECT_EQ(cppStringLiteral(std::string("?") + "?="), std::string(R"("\?)") + R"(\?=")");
}
