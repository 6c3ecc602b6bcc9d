// The loopback service refuses variables as a GraphQL server does, so that a client sending the wrong
// names or kinds fails its tests instead of passing against a lenient fake.
#include "tests/support/QtPrinters.h"
#include "tests/support/Service/VariableDeclarations.h"
#include "tests/support/TestData.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;

// Checks support::variablesProblem against a mutation that declares seven variables of nullable,
// non-null, list and input types. Each case gives a variables object and either the exact expected
// message or nullptr when accepted. A leftover check confirms that a document declaring no
// variables, given an undefined QJsonValue, reports no problem.
TEST(ServiceVariablesTest, VariablesMustMatchWhatTheDocumentDeclares)
{
    // The declarations cover a nullable ID, an Int, a non-null list of non-null IDs, a Boolean and
    // an input object. This lets each case break one rule.
    const QString document = QStringLiteral("mutation Post($videoId: ID!, $body: String!, $parentId: ID, "
                                            "$start: Int, $ids: [ID!]!, $flag: Boolean!, "
                                            "$order: QueueOrder!) {\n  result: post { __typename }\n}");
    const struct {
        const char* name;
        const char* variables;
        const char* problem; // none when accepted
    } cases[] = {
        {"allGiven",
            R"({"videoId": "V7", "body": "Hi", "parentId": null, "start": 1500, "ids": ["a"], "flag": true,
            "order": {"field": "CREATED_AT", "direction": "ASC"}})",
            nullptr},
        {"nullableLeftOut",
            R"({"videoId": "V7", "body": "Hi", "start": 1, "ids": [], "flag": true, "order": {}})",
            "Variable $parentId of type ID was not provided"},
        {"undeclared",
            R"({"videoId": "V7", "body": "Hi", "parentId": null, "start": 1, "ids": [], "flag": true,
            "order": {}, "title": "x"})",
            "Variable $title is not declared by the operation"},
        {"nullForNonNull",
            R"({"videoId": null, "body": "Hi", "parentId": null, "start": 1, "ids": [], "flag": true,
            "order": {}})",
            "Variable $videoId of type ID! must not be null"},
        {"fraction",
            R"({"videoId": "V7", "body": "Hi", "parentId": null, "start": 1.5, "ids": [], "flag": true,
            "order": {}})",
            "Variable $start of type Int is not of the type Int"},
        {"nullInList", R"({"videoId": "V7", "body": "Hi", "parentId": null, "start": 1, "ids": ["a", null],
            "flag": true, "order": {}})",
            "Variable $ids of type [ID!]! has an item that must not be null"},
        {"textForBoolean", R"({"videoId": "V7", "body": "Hi", "parentId": null, "start": 1, "ids": [],
            "flag": "yes", "order": {}})",
            "Variable $flag of type Boolean! is not of the type Boolean"},
    };
    for (const auto& [name, variables, problem] : cases) {
        const std::optional<QString> found =
            support::variablesProblem(document, support::parseJsonOrFail(variables).object());
        // A missing result becomes an empty string and is compared with an empty expectation for
        // accepted cases. The case name is attached to any mismatch.
        EXPECT_EQ(found.value_or(QString()), problem ? QString::fromUtf8(problem) : QString()) << name;
    }
    // QJsonValue() is undefined, not an object, and is still accepted when nothing is declared.
    EXPECT_FALSE(support::variablesProblem(
        QStringLiteral("query Explore {\n  channel { __typename }\n}"), QJsonValue()));
}
