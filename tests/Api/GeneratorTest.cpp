// The GraphQL generator's checks of documents against the schema, its messages, and the model it
// builds; the generated code itself is tested by ApiTests.
#include "tools/GraphQLGenerator/Generator.h"

#include "tools/GraphQLGenerator/Analyzer.h"
#include "tools/GraphQLGenerator/MapKeys.h"
#include "tools/GraphQLGenerator/SchemaParser.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tarnvik::codegen;

namespace {

// The schema every case is checked against: query and mutation roots, an enum used as a defaulted
// argument, an input object with required and optional fields, and an interface with two
// implementations plus a union of them.
const char* const schemaText = R"(
schema { query: Query mutation: Mutation }
scalar Json
type Query {
  node(id: ID!): Node
  viewer: User!
  search(query: String!, first: Int, kind: Kind = VIDEO): [Result]
}
type Mutation {
  rename(input: RenameInput!): RenamePayload
}
enum Kind { VIDEO USER }
input RenameInput { id: ID!, title: String, tags: [String!] }
interface Node { id: ID! }
type User implements Node { id: ID! name: String! friends: [User] avatar(size: Int): String }
type Video implements Node { id: ID! title: String owner: User! kind: Kind! }
union Result = User | Video
type RenamePayload { video: Video, errors: [String!]! }
)";

// A document as the tests write it: a path of the form "Folder/File.graphql", and its text.
struct Document {
    std::string path;
    std::string text;
};

// The path splits at its first slash into folder and file, and the file name at its first dot
// gives the base name, so "Queries/ViewerQuery.graphql" yields "Queries" and "ViewerQuery".
// Without a slash, npos + 1 wraps to 0, so both the folder and the file name are the whole path.
std::vector<SourceDocument> sources(const std::vector<Document>& documents)
{
    std::vector<SourceDocument> result;
    for (const Document& document : documents) {
        const std::size_t slash = document.path.find('/');
        const std::string name = document.path.substr(slash + 1);
        result.push_back(
            {document.path, document.path.substr(0, slash), name.substr(0, name.find('.')), document.text});
    }
    return result;
}

// The message of the error the generator stops with, or "" when it succeeds.
std::string generatorError(const std::vector<Document>& documents, const char* schema = schemaText)
{
    try {
        // Only the error matters here; the result of a successful run is dropped, so the function
        // returns "".
        generate(schema, "schema.graphqls", sources(documents), {"Api/GraphQL", "Api/GraphQL"});
    } catch (const GeneratorError& error) {
        // The message carries the location that the cases search for, as path:line:column.
        return error.what();
    }
    return {};
}

// Runs only the analysis on a schema that is already parsed, so a test can inspect the Model
// instead of generated text.
Model model(const Schema& schema, const std::vector<Document>& documents)
{
    return analyze(schema, sources(documents));
}

} // namespace

TEST(GeneratorTest, StopsAtADocumentThatDoesNotMatchTheSchema)
{
    struct Case {
        const char* name;
        std::vector<Document> documents;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"an unknown field",
            {{"Queries/ViewerQuery.graphql", "query Viewer {\n  viewer {\n    nickname\n  }\n}"}},
            "Queries/ViewerQuery.graphql:3:5: error: User has no field \"nickname\""},
        {"a missing selection of sub-fields", {{"Queries/ViewerQuery.graphql", "query Viewer { viewer }"}},
            "Queries/ViewerQuery.graphql:1:16: error: the field \"viewer\" of type User! needs a selection "
            "of sub-fields"},
        {"sub-fields of a scalar",
            {{"Queries/ViewerQuery.graphql", "query Viewer { viewer { name { x } } }"}},
            "Queries/ViewerQuery.graphql:1:25: error: the field \"name\" of type String! has no sub-fields "
            "to select"},
        {"an unknown argument",
            {{"Queries/ViewerQuery.graphql", "query Viewer { viewer { avatar(width: 3) } }"}},
            "Queries/ViewerQuery.graphql:1:32: error: the field User.avatar has no argument \"width\""},
        {"an argument of the wrong type",
            {{"Queries/ViewerQuery.graphql", "query Viewer { viewer { avatar(size: \"3\") } }"}},
            "Queries/ViewerQuery.graphql:1:38: error: the argument \"size\" of the field User.avatar expects "
            "Int, not a string"},
        {"a missing required argument", {{"Queries/NodeQuery.graphql", "query Node { node { id } }"}},
            "Queries/NodeQuery.graphql:1:14: error: the field Query.node needs the argument \"id\""},
        {"an undeclared variable", {{"Queries/NodeQuery.graphql", "query Node { node(id: $id) { id } }"}},
            "Queries/NodeQuery.graphql:1:23: error: the variable $id is not declared by the operation"},
        {"an unused variable", {{"Queries/ViewerQuery.graphql", "query Viewer($id: ID) { viewer { id } }"}},
            "Queries/ViewerQuery.graphql:1:14: error: the variable $id is declared but never used"},
        {"a nullable variable for a non-null argument",
            {{"Queries/NodeQuery.graphql", "query Node($id: ID) { node(id: $id) { id } }"}},
            "Queries/NodeQuery.graphql:1:32: error: the variable $id of type ID cannot stand for the "
            "argument \"id\" of the field "
            "Query.node of type ID!"},
        {"an enum value the enum lacks",
            {{"Queries/SearchQuery.graphql",
                "query Search { search(query: \"\", kind: CAT) { __typename } }"}},
            "Queries/SearchQuery.graphql:1:40: error: the argument \"kind\" of the field Query.search: Kind "
            "has no value CAT"},
        {"an input object without a required field",
            {{"Mutations/RenameMutation.graphql",
                "mutation Rename { rename(input: {title: \"x\"}) { errors } }"}},
            "Mutations/RenameMutation.graphql:1:33: error: the argument \"input\" of the field "
            "Mutation.rename lacks the required "
            "field id of RenameInput"},
        {"an unknown fragment",
            {{"Queries/ViewerQuery.graphql", "query Viewer { viewer { __typename ...Missing } }"}},
            "Queries/ViewerQuery.graphql:1:36: error: unknown fragment Missing"},
        {"a fragment on an unknown type", {{"Fragments/F.graphql", "fragment F on Nobody { id }"}},
            "Fragments/F.graphql:1:1: error: unknown type Nobody"},
        {"a fragment that can never apply",
            {{"Fragments/VideoParts.graphql", "fragment VideoParts on Video { id }"},
                {"Queries/ViewerQuery.graphql", "query Viewer { viewer { __typename ...VideoParts } }"}},
            "Queries/ViewerQuery.graphql:1:36: error: the fragment VideoParts on Video can never apply to "
            "User"},
        {"fragments in a cycle",
            {{"Fragments/A.graphql", "fragment A on User { friends { __typename ...B } }"},
                {"Fragments/B.graphql", "fragment B on User { friends { __typename ...A } }"}},
            "error: the fragments spread each other in a cycle: A → B → A"},
        {"spreads without __typename",
            {{"Fragments/Named.graphql", "fragment Named on User { name }"},
                {"Queries/ViewerQuery.graphql", "query Viewer {\n  viewer {\n    ...Named\n  }\n}"}},
            "Queries/ViewerQuery.graphql:2:3: error: the selection of User spreads fragments or type cases "
            "and must select __typename"},
        {"one key for two fields",
            {{"Queries/ViewerQuery.graphql", "query Viewer { viewer { id id: name } }"}},
            "Queries/ViewerQuery.graphql:1:28: error: the response key \"id\" stands for both id and name; "
            "use an alias"},
        {"one key with two arguments",
            {{"Fragments/Small.graphql", "fragment Small on User { avatar(size: 1) }"},
                {"Queries/ViewerQuery.graphql", "query Viewer { viewer { __typename avatar ...Small } }"}},
            "Fragments/Small.graphql:1:26: error: the response key \"avatar\" is selected with different "
            "arguments; use an alias"},
        {"a file named after another class", {{"Queries/Me.graphql", "query Viewer { viewer { id } }"}},
            "Queries/Me.graphql:1:1: error: the file of ViewerQuery must be named ViewerQuery.graphql"},
        {"two definitions in a file",
            {{"Queries/ViewerQuery.graphql",
                "query Viewer { viewer { id } }\nquery Other { viewer { id } }"}},
            "Queries/ViewerQuery.graphql:2:1: error: a file holds exactly one operation or fragment"},
        {"a syntax error", {{"Queries/ViewerQuery.graphql", "query Viewer { viewer { id }"}},
            "Queries/ViewerQuery.graphql:1:29: error: expected a name, found the end of the file"},
        {"an anonymous operation", {{"Queries/ViewerQuery.graphql", "{ viewer { id } }"}},
            "Queries/ViewerQuery.graphql:1:1: error: an operation needs a name: the generated class is named "
            "after it"},
        {"an unknown directive", {{"Queries/ViewerQuery.graphql", "query Viewer { viewer { id @cached } }"}},
            "Queries/ViewerQuery.graphql:1:28: error: unknown directive @cached"},
        {"a class named like a schema type", {{"Fragments/Kind.graphql", "fragment Kind on User { id }"}},
            "Fragments/Kind.graphql:1:1: error: the class name Kind is taken by a type of the schema"},
        {"a condition on a variable that may be left out",
            {{"Queries/ViewerQuery.graphql",
                "query Viewer($full: Boolean = true) { viewer { id name @include(if: $full) } }"}},
            "Queries/ViewerQuery.graphql:1:69: error: the variable $full of @include must be declared "
            "Boolean! without a default"},
    };
    // The trace names the failing case, and the printed error is empty when generation succeeded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = generatorError(c.documents);
        // find rather than equality, so text around the expected message does not matter.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Schema faults name schema.graphqls and the line and column the message points to: in "type Query
// { me: Person }" the field me starts at column 14. A type defined twice points at the second
// name, Query at 2:6, and gives the position of the first.
TEST(GeneratorTest, StopsAtASchemaThatContradictsItself)
{
    EXPECT_EQ(
        generatorError({}, "type Query { me: Person }"), "schema.graphqls:1:14: error: unknown type Person");
    EXPECT_EQ(generatorError({}, "type Query { id: ID }\ntype Query { id: ID }"),
        "schema.graphqls:2:6: error: the type Query is defined twice (first at schema.graphqls:1:6)");
    EXPECT_EQ(generatorError({}, "interface Node { id: ID! }\ntype Query implements Node { name: String }"),
        "schema.graphqls:2:6: error: Query must have the field id: ID! of Node");
}

// appendedFragments holds each fragment the operation needs once, in depth-first order of first
// spread: Outer, then Middle spread inside Outer, then Leaf, which Middle spreads before the
// operation does. Unused is never spread and is left out. spreadFragments keeps only the fragments
// the operation spreads directly, in document order.
TEST(GeneratorTest, AppendsFragmentsDepthFirstInDocumentOrder)
{
    const Schema schema = parseSchema(schemaText, "schema.graphqls");
    const Model result = model(schema,
        {{"Fragments/Outer.graphql",
             "fragment Outer on User { __typename ...Middle friends { __typename ...Leaf } }"},
            {"Fragments/Middle.graphql",
                "fragment Middle on User { __typename friends { __typename ...Leaf } }"},
            {"Fragments/Leaf.graphql", "fragment Leaf on User { id }"},
            {"Fragments/Unused.graphql", "fragment Unused on User { id }"},
            {"Queries/ViewerQuery.graphql", "query Viewer { viewer { __typename ...Outer ...Leaf } }"}});
    const auto viewer = std::find_if(result.documents.begin(), result.documents.end(),
        [](const DocumentModel& document) { return document.className == "ViewerQuery"; });
    ASSERT_NE(viewer, result.documents.end());
    EXPECT_EQ(viewer->appendedFragments, (std::vector<std::string> {"Outer", "Middle", "Leaf"}));
    EXPECT_EQ(viewer->spreadFragments, (std::vector<std::string> {"Outer", "Leaf"}));
}

// On the union set of search, only User gets a factory, whose two parameters come from Person (the
// second is name). The User view gets a memberwise initialiser, but the Video view does not,
// because Owned brings the nested owner set.
TEST(GeneratorTest, GivesInitialisersOnlyWhereNoFragmentBringsNestedFields)
{
    const Schema schema = parseSchema(schemaText, "schema.graphqls");
    const Model result = model(schema,
        {{"Fragments/Person.graphql", "fragment Person on User { id name }"},
            {"Fragments/WithFriends.graphql", "fragment WithFriends on User { friends { id } }"},
            {"Queries/SearchQuery.graphql",
                "query Search($query: String!) { search(query: $query) { __typename ... on User { __typename "
                "...Person } "
                "... on Video { __typename ...Owned } } }"},
            {"Fragments/Owned.graphql", "fragment Owned on Video { owner { id } }"},
            {"Queries/ViewerQuery.graphql", "query Viewer { viewer { __typename ...WithFriends } }"}});
    const auto document = [&](const std::string& className) -> const DocumentModel& {
        return *std::find_if(result.documents.begin(), result.documents.end(),
            [&](const DocumentModel& d) { return d.className == className; });
    };
    // front() is the set of the operation's first root field.
    const SetModel& search = *document("SearchQuery").set->children.front();
    EXPECT_TRUE(search.isAbstract());
    ASSERT_EQ(search.factories.size(), 1u);
    EXPECT_EQ(search.factories[0].typeName, "User");
    ASSERT_EQ(search.factories[0].parameters.size(), 2u);
    EXPECT_EQ(search.factories[0].parameters[1].key, "name");
    ASSERT_EQ(search.views.size(), 2u);
    EXPECT_TRUE(search.views[0]->memberwiseInitialiser.has_value());
    EXPECT_FALSE(search.views[1]->memberwiseInitialiser.has_value());

    // Spreading WithFriends brings nested friends into viewer, so viewer gets no initialiser,
    // while WithFriends' own set, which selects friends itself, keeps one.
    const SetModel& viewer = *document("ViewerQuery").set->children.front();
    EXPECT_FALSE(viewer.memberwiseInitialiser.has_value());
    EXPECT_TRUE(document("WithFriends").set->memberwiseInitialiser.has_value());
}

// The getters try their key at its position among these keys first, so they must be the keys a checked
// map of the set holds, in QJsonObject's order.
TEST(GeneratorTest, ExpectsTheSortedKeysOfASetItsFragmentsAndItsTypeCases)
{
    const Schema schema = parseSchema(schemaText, "schema.graphqls");
    const Model result = model(schema,
        {{"Fragments/Person.graphql", "fragment Person on User { id name }"},
            {"Fragments/Owned.graphql", "fragment Owned on Video { owner { id } kind }"},
            {"Queries/SearchQuery.graphql",
                "query Search($query: String!) { search(query: $query) { __typename ... on User { __typename "
                "...Person } ... on Video { __typename title ...Owned } } }"},
            {"Queries/ViewerQuery.graphql",
                "query Viewer { viewer { __typename pic: avatar(size: 1) ...Person Name: name } }"}});
    const auto set = [&](const std::string& className) -> const SetModel& {
        return *std::find_if(result.documents.begin(), result.documents.end(), [&](const DocumentModel& d) {
            return d.className == className;
        })->set->children.front();
    };
    using Keys = std::vector<std::string>;
    // The union's set expects the keys of all its type cases together, sorted: __typename, id and
    // name from Person on User, and kind, owner and title from Video with Owned. The Video view
    // expects only its own four.
    EXPECT_EQ(expectedMapKeys(set("SearchQuery"), result),
        (Keys {"__typename", "id", "kind", "name", "owner", "title"}));
    EXPECT_EQ(expectedMapKeys(*set("SearchQuery").views[1], result),
        (Keys {"__typename", "kind", "owner", "title"}));
    // Aliases count by their response key, so pic replaces avatar. In the sort, upper-case letters
    // come before the underscore and the underscore before lower-case letters, giving "Name",
    // "__typename", "id".
    EXPECT_EQ(
        expectedMapKeys(set("ViewerQuery"), result), (Keys {"Name", "__typename", "id", "name", "pic"}));
}
