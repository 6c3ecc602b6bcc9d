// The generated code for the forms only the test fixture's documents use (tests/Api/data/generator).
#include "Api/GraphQL/GraphQLError.h"
#include "Api/GraphQL/ResponseChecker.h"
#include "GraphQLFixture/Queries/ItemsQuery.h"
#include "GraphQLFixture/Queries/ThingQuery.h"
#include "tests/Api/TestData.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::api::graphql;

// A defaulted variable passed as nullopt is left out of variables(), so the document's default
// applies. A nullopt for a variable with no default is sent as JSON null, so first is missing and
// after is null.
TEST(GeneratedFixtureTest, LeavesOutADefaultedVariableThatIsNone)
{
    EXPECT_EQ(ItemsQuery(std::nullopt, std::nullopt, false).variables(),
        apitest::jsonObject(R"({"after": null, "skipMe": false})"));
    EXPECT_EQ(ItemsQuery(7, QStringLiteral("c"), true).variables(),
        apitest::jsonObject(R"({"first": 7, "after": "c", "skipMe": true})"));
}

// The field guarded by skipMe is an inverted condition. With skipMe true, a response without "me"
// passes the check and me() is nullopt; with skipMe false the same response throws GraphQLError. A
// null inside nodes throws as well, while a null label and a list of strings read through.
TEST(GeneratedFixtureTest, ChecksASkippedFieldByItsVariable)
{
    const FieldList list = ItemsQuery::Data::fieldList();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_NE(list[1].asIncludeCondition(), nullptr);
    EXPECT_TRUE(list[1].asIncludeCondition()->inverted());

    const QJsonObject items = apitest::jsonObject(R"({"__typename": "ItemConnection", "count": 1,
        "nodes": [{"__typename": "Item", "id": "i1", "label": null, "tags": ["a", "b"]}]})");
    const QJsonObject withoutMe {{QStringLiteral("items"), items}};
    const auto skipped = checkedData(ItemsQuery(std::nullopt, std::nullopt, true), withoutMe);
    EXPECT_FALSE(skipped.me().has_value());
    const auto nodes = skipped.items()->nodes();
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes[0].tags(), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(nodes[0].label().has_value());

    EXPECT_THROW((void)checkedData(ItemsQuery(std::nullopt, std::nullopt, false), withoutMe), GraphQLError);
    EXPECT_THROW((void)checkedData(ItemsQuery(std::nullopt, std::nullopt, true),
                     QJsonObject {{QStringLiteral("items"),
                         apitest::jsonObject(R"({"__typename": "ItemConnection", "count": 1,
                         "nodes": [null]})")}}),
        GraphQLError);
}

// makeGizmo builds a Thing of the Gizmo case, so only asGizmo() gives a view. The response map
// holds the enumeration by its raw value, darkBlue as "DARK_BLUE". An unknown raw value such as
// "TEAL" comes back through rawValue, and nullopt leaves colour empty. id reads the same for
// either case.
TEST(GeneratedFixtureTest, ReadsANullableEnumerationThroughAView)
{
    const auto gizmo = ThingQuery::Data::Thing::makeGizmo(QStringLiteral("g1"), Colour::darkBlue);
    ASSERT_TRUE(gizmo.asGizmo().has_value());
    EXPECT_EQ(gizmo.asGizmo()->colour(), Colour::darkBlue);
    EXPECT_FALSE(gizmo.asGadget().has_value());
    EXPECT_EQ(gizmo.responseMap().value(u"colour").toString(), QStringLiteral("DARK_BLUE"));

    const auto unknownColour = ThingQuery::Data::Thing::makeGizmo(
        QStringLiteral("g2"), Colour::fromRawValue(QStringLiteral("TEAL")));
    EXPECT_EQ(unknownColour.asGizmo()->colour()->rawValue(), QStringLiteral("TEAL"));
    EXPECT_FALSE(ThingQuery::Data::Thing::makeGizmo(QStringLiteral("g3"), std::nullopt)
                     .asGizmo()
                     ->colour()
                     .has_value());

    const auto gadget = ThingQuery::Data::Thing::makeGadget(QStringLiteral("d1"), 12);
    EXPECT_EQ(gadget.asGadget()->price(), 12);
    EXPECT_EQ(gadget.id(), QStringLiteral("d1"));
}
