// The field lists the generator writes: what a GraphQL client reads to check a response.
#include "Api/GraphQL/Fragments/CollectionItemFragment.h"
#include "Api/GraphQL/Fragments/HighlightFragment.h"
#include "Api/GraphQL/Fragments/NotificationItemFragment.h"
#include "Api/GraphQL/Fragments/UserFragment.h"
#include "Api/GraphQL/Fragments/VideoFragment.h"
#include "Api/GraphQL/Mutations/CreateBlobMutation.h"
#include "Api/GraphQL/Mutations/CreateVideoMutation.h"
#include "Api/GraphQL/Mutations/MarkAllNotificationsDoneMutation.h"
#include "Api/GraphQL/Queries/ExploreQuery.h"
#include "Api/GraphQL/Queries/TopLevelCollectionsQuery.h"
#include "Api/GraphQL/Queries/ViewerQuery.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::api::graphql;

namespace {

// Throws logic_error when the entry is a spread, condition or type case, so the test fails instead
// of reading a null pointer.
const Selection::Field& field(const FieldList& list, std::size_t index)
{
    const Selection::Field* found = list.at(index).asField();
    if (!found)
        throw std::logic_error("no field at that index");
    return *found;
}

// Looks through the top-level plain fields by response key, so an aliased field is found by its
// alias and not by its name. The first match wins, so a field selected twice gives its first
// entry.
const Selection::Field& fieldNamed(const FieldList& list, QStringView responseKey)
{
    for (const Selection& entry : list) {
        if (const auto* found = entry.asField(); found && found->responseKey() == responseKey)
            return *found;
    }
    throw std::logic_error("no such field");
}

// A __typename field counts only when its type is non-null String.
bool isTypename(const Selection& entry)
{
    const auto* found = entry.asField();
    return found && found->name == u"__typename" && found->type == OutputType::nonNull(OutputType::string());
}

// True only for a named spread of that fragment.
bool isSpreadOf(const Selection& entry, QStringView fragment)
{
    const auto* spread = entry.asFragmentSpread();
    return spread && spread->fragmentName == fragment;
}

} // namespace

// The list follows the document: __typename, then the spread of CollectionDetailsFragment as one
// entry carrying that fragment's possible types and field list, then children and videos. videos
// has no alias, the literal argument first: 3, and an object type built from the nested Video
// list.
TEST(FieldListTest, FollowsTheDocumentWithSpreadsAsOneEntry)
{
    const FieldList list = CollectionItemFragment::fieldList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(isTypename(list[0]));
    ASSERT_TRUE(isSpreadOf(list[1], u"CollectionDetailsFragment"));
    EXPECT_EQ(list[1].asFragmentSpread()->possibleTypes(), CollectionDetailsFragment::possibleTypes());
    EXPECT_EQ(list[1].asFragmentSpread()->fieldList(), CollectionDetailsFragment::fieldList());
    EXPECT_EQ(field(list, 2).name, QStringLiteral("children"));
    const Selection::Field& videos = field(list, 3);
    EXPECT_EQ(videos.name, QStringLiteral("videos"));
    EXPECT_FALSE(videos.alias.has_value());
    EXPECT_EQ(videos.arguments, (Arguments {{QStringLiteral("first"), ArgumentValue::integer(3)}}));
    EXPECT_EQ(videos.type, OutputType::object(CollectionItemFragment::Video::fieldList()));
}

// Selections are not merged: the 22 entries hold createdAt at indexes 2 and 9 and updatedAt at 3
// and 10. A nullable scalar such as duration has a bare type, while visibility wraps its
// enumeration in nonNull.
TEST(FieldListTest, KeepsAFieldSelectedTwice)
{
    const FieldList list = VideoFragment::fieldList();
    ASSERT_EQ(list.size(), 22u);
    for (std::size_t index : {2u, 9u})
        EXPECT_EQ(field(list, index).name, QStringLiteral("createdAt"));
    for (std::size_t index : {3u, 10u})
        EXPECT_EQ(field(list, index).name, QStringLiteral("updatedAt"));
    EXPECT_EQ(fieldNamed(list, u"visibility").type,
        OutputType::nonNull(OutputType::enumeration(QStringLiteral("VideoVisibility"))));
    EXPECT_EQ(fieldNamed(list, u"duration").type, OutputType::integer());
}

// Types nest from the outside in. errors, [Error!]!, becomes nonNull(list(nonNull(object(...))));
// path, [String!], is a nullable list of non-null strings.
TEST(FieldListTest, WritesTheOutputTypesOfListsAndObjects)
{
    const FieldList payload = CreateBlobMutation::Data::InitiateDirectVideoUpload::fieldList();
    EXPECT_EQ(fieldNamed(payload, u"errors").type,
        OutputType::nonNull(OutputType::list(OutputType::nonNull(
            OutputType::object(CreateBlobMutation::Data::InitiateDirectVideoUpload::Error::fieldList())))));
    EXPECT_EQ(
        fieldNamed(CreateBlobMutation::Data::InitiateDirectVideoUpload::Error::fieldList(), u"path").type,
        OutputType::list(OutputType::nonNull(OutputType::string())));
    EXPECT_EQ(fieldNamed(ViewerQuery::Data::Channel::fieldList(), u"mobileCapabilities").type,
        OutputType::list(OutputType::string()));
    EXPECT_EQ(fieldNamed(UserFragment::AsUser::fieldList(), u"avatarUrl").type, OutputType::string());
}

// An operation's Data list holds only its root field, and the input object maps byteSize to the
// variable of that name, not to a literal.
TEST(FieldListTest, GivesTheRootSetOnlyItsRootFields)
{
    const FieldList list = CreateBlobMutation::Data::fieldList();
    ASSERT_EQ(list.size(), 1u);
    const Selection::Field& root = field(list, 0);
    EXPECT_EQ(root.name, QStringLiteral("initiateDirectVideoUpload"));
    EXPECT_FALSE(root.alias.has_value());
    ASSERT_TRUE(root.arguments.has_value());
    const ArgumentValue& input = root.arguments->at(QStringLiteral("input"));
    EXPECT_EQ(input.kind(), ArgumentValue::Kind::object);
    EXPECT_EQ(
        input.fields().at(QStringLiteral("byteSize")), ArgumentValue::variable(QStringLiteral("byteSize")));
}

// A variable can stand under another name: uploadId takes $blobId. An alias is kept apart from the
// name and becomes the response key. An empty input object, an empty string and "TAG" appear as
// literal argument values.
TEST(FieldListTest, CarriesAliasesAndLiteralArguments)
{
    const FieldList createVideo = CreateVideoMutation::Data::fieldList();
    const Selection::Field& result = field(createVideo, 0);
    EXPECT_EQ(result.name, QStringLiteral("createVideoFromDirectUpload"));
    EXPECT_EQ(result.arguments->at(QStringLiteral("input")).fields().at(QStringLiteral("uploadId")),
        ArgumentValue::variable(QStringLiteral("blobId")));

    const FieldList markAllNotificationsDone = MarkAllNotificationsDoneMutation::Data::fieldList();
    const Selection::Field& markAll = field(markAllNotificationsDone, 0);
    EXPECT_EQ(markAll.name, QStringLiteral("markAllNotificationsAsDone"));
    EXPECT_EQ(markAll.alias, QStringLiteral("result"));
    EXPECT_EQ(markAll.responseKey(), QStringLiteral("result"));
    EXPECT_EQ(markAll.arguments, (Arguments {{QStringLiteral("input"), ArgumentValue::object({})}}));

    const FieldList highlight = HighlightFragment::fieldList();
    const Selection::Field& title = fieldNamed(highlight, u"highlightTitle");
    EXPECT_EQ(title.name, QStringLiteral("title"));

    const FieldList channel = ExploreQuery::Data::Channel::fieldList();
    const Selection::Field& topTags = fieldNamed(channel, u"topTags");
    EXPECT_EQ(topTags.name, QStringLiteral("search"));
    EXPECT_EQ(topTags.arguments,
        (Arguments {{QStringLiteral("query"), ArgumentValue::text(QString())},
            {QStringLiteral("first"), ArgumentValue::integer(5)},
            {QStringLiteral("type"), ArgumentValue::text(QStringLiteral("TAG"))}}));
}

// A field under a condition becomes one IncludeCondition entry that holds its variable and the
// fields it guards; here it is not inverted, unlike the skipped field of the fixture.
TEST(FieldListTest, PutsAnIncludedFieldInsideItsCondition)
{
    const FieldList list = TopLevelCollectionsQuery::Data::fieldList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(field(list, 0).name, QStringLiteral("channel"));
    const Selection::IncludeCondition* condition = list[1].asIncludeCondition();
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->variableName, QStringLiteral("includeSharedWithMe"));
    EXPECT_FALSE(condition->inverted());
    ASSERT_EQ(condition->fields.size(), 1u);
    EXPECT_EQ(field(condition->fields, 0).type,
        OutputType::nonNull(OutputType::object(TopLevelCollectionsQuery::Data::Viewer::fieldList())));
    // The folded "... on User" lists __typename twice.
    const FieldList viewer = TopLevelCollectionsQuery::Data::Viewer::fieldList();
    ASSERT_EQ(viewer.size(), 3u);
    EXPECT_TRUE(isTypename(viewer[0]) && isTypename(viewer[1]));
}

// An abstract set with inline fragments is one TypeCase. defaultFields serve any type not listed,
// and each variant pairs a type name with its own list. fieldsFor returns that list, or for an
// unlisted name such as UnknownUser a reference to defaultFields itself, which the address
// comparison checks. The Comment variant repeats the default __typename and spread before its own
// entries.
TEST(FieldListTest, GivesAnAbstractSetWithInlineFragmentsOneTypeCase)
{
    const FieldList list = UserFragment::fieldList();
    ASSERT_EQ(list.size(), 1u);
    const Selection::TypeCase* typeCase = list[0].asTypeCase();
    ASSERT_NE(typeCase, nullptr);
    ASSERT_EQ(typeCase->defaultFields.size(), 4u);
    ASSERT_EQ(typeCase->variants.size(), 1u);
    EXPECT_EQ(typeCase->variants[0].first, QStringLiteral("User"));
    EXPECT_EQ(typeCase->variants[0].second, UserFragment::AsUser::fieldList());
    const FieldList& user = typeCase->fieldsFor(u"User");
    ASSERT_EQ(user.size(), 7u);
    EXPECT_TRUE(isTypename(user[0]) && isTypename(user[4]));
    EXPECT_EQ(&typeCase->fieldsFor(u"UnknownUser"), &typeCase->defaultFields);

    const FieldList notificationItem = NotificationItemFragment::fieldList();
    const Selection::TypeCase* items = notificationItem.at(0).asTypeCase();
    ASSERT_NE(items, nullptr);
    QStringList variants;
    for (const auto& variant : items->variants)
        variants.push_back(variant.first);
    EXPECT_EQ(variants,
        (QStringList {QStringLiteral("Collection"), QStringLiteral("Comment"), QStringLiteral("Tagging"),
            QStringLiteral("Series")}));
    ASSERT_EQ(items->defaultFields.size(), 2u);
    EXPECT_TRUE(isSpreadOf(items->defaultFields[1], u"VideoWithSeriesFragment"));
    const FieldList& comment = items->fieldsFor(u"Comment");
    ASSERT_EQ(comment.size(), 4u);
    EXPECT_TRUE(isTypename(comment[0]) && isSpreadOf(comment[1], u"VideoWithSeriesFragment")
        && isTypename(comment[2]) && isSpreadOf(comment[3], u"AnnotationFragment"));
}
