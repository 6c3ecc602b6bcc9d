// Groups and their JSON form.
#include "Api/Models/Group.h"

#include "Api/GraphQL/Fragments/GroupFragment.h"
#include "Util/DecodingError.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

// Checks that Group::fromFragment reads a group from a checked fragment. It also checks that
// toJson and fromJson round-trip a group, keeping an absent description apart from an empty one
// and refusing JSON with a missing id or wrongly typed fields.
TEST(GroupTest, ReadsTheGroupAndItsOptionalDescription)
{
    const Group group = Group::fromFragment(checkedFragment<graphql::GroupFragment>(
        R"({"__typename": "Group", "id": "R3JvdXA6MQ==", "name": "Design", "description": null})"));
    EXPECT_EQ(group, (Group {QStringLiteral("R3JvdXA6MQ=="), QStringLiteral("Design"), std::nullopt}));
    EXPECT_EQ(group.remoteObjectId(), QStringLiteral("R3JvdXA6MQ=="));
}

TEST(GroupTest, StoresTheDescriptionOnlyWhenItHasOne)
{
    const Group bare {QStringLiteral("g1"), QStringLiteral("Design"), std::nullopt};
    // A group with no description writes no description key at all.
    EXPECT_EQ(bare.toJson(), jsonObject(R"({"id": "g1", "name": "Design"})"));
    EXPECT_EQ(Group::fromJson(bare.toJson()), bare);
    // A null description reads as none, and unknown keys such as extra are ignored.
    EXPECT_EQ(
        Group::fromJson(jsonObject(R"({"id": "g1", "name": "Design", "description": null, "extra": 1})")),
        bare);

    const Group described {QStringLiteral("g1"), QStringLiteral("Design"), QString()};
    EXPECT_EQ(described.toJson(), jsonObject(R"({"id": "g1", "name": "Design", "description": ""})"));
    EXPECT_NE(described, bare);
    // The empty description counts in the hash as well as in equality.
    EXPECT_NE(qHash(described), qHash(bare));

    for (const char* broken : {R"({"name": "Design"})", R"({"id": "g1", "name": 5})",
             R"({"id": "g1", "name": "Design", "description": false})"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(Group::fromJson(jsonObject(broken)), util::DecodingError);
    }
}
