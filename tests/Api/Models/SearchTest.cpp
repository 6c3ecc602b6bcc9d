// Search requests, their scopes, and the results of a search answer.
#include "Api/Models/Search.h"

#include "Api/GraphQL/Queries/SearchQuery.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

using Scope = SearchRequest::Scope;

// Wraps the given nodes, an array or null, in a search connection whose pageInfo matches firstPage
// below.
graphql::SearchQuery::Data::Channel::Search searchAnswer(const QJsonValue& nodes)
{
    const QJsonObject search {{QStringLiteral("__typename"), QStringLiteral("SearchResultConnection")},
        {QStringLiteral("pageInfo"), jsonObject(R"({"__typename": "PageInfo", "hasNextPage": true,
            "hasPreviousPage": false, "startCursor": "MQ", "endCursor": "Mg"})")},
        {QStringLiteral("nodes"), nodes}};
    return checkedFragment<graphql::SearchQuery::Data::Channel::Search>(search);
}

// The fields run hasPreviousPage, hasNextPage, startCursor, endCursor. fromData takes this
// pagination as an argument, and the results carry it.
const Pagination firstPage {false, true, QStringLiteral("MQ"), QStringLiteral("Mg")};

} // namespace

TEST(SearchRequestTest, ReadsScopesFromText)
{
    struct Row {
        std::optional<QString> text;
        Scope scope;
    };
    // scopeFromText ignores case and falls back to videos for empty, missing or unknown text.
    const Row rows[] = {
        {QStringLiteral("Videos"), Scope::videos},
        {QStringLiteral("TAGS"), Scope::tags},
        {QStringLiteral("Collections"), Scope::collections},
        {QStringLiteral("users"), Scope::users},
        {QString(), Scope::videos},
        {std::nullopt, Scope::videos},
        {QStringLiteral("groups"), Scope::videos},
    };
    for (const Row& row : rows)
        EXPECT_EQ(scopeFromText(row.text), row.scope);
    // scopeFromRawValue, by contrast, matches the lower-case raw value exactly and answers nullopt
    // otherwise.
    EXPECT_EQ(scopeFromRawValue(u"Videos"), std::nullopt);
    EXPECT_EQ(scopeFromRawValue(u"videos"), Scope::videos);
    EXPECT_EQ(rawValue(Scope::collections), QStringLiteral("collections"));
    EXPECT_EQ(searchType(Scope::users), graphql::Search::user);
    EXPECT_EQ(searchType(Scope::tags), graphql::Search::tag);
    // A request is empty only when its text is empty, so a single space counts as text.
    EXPECT_FALSE((SearchRequest {QStringLiteral(" "), Scope::videos}).isEmpty());
    EXPECT_TRUE((SearchRequest {QString(), Scope::videos}).isEmpty());
}

TEST(SearchResultsTest, KeepsOnlyTheNodesOfTheScopesType)
{
    const SearchRequest request {QStringLiteral("ann"), Scope::users};
    // The answer holds a video, a null, a user and a collection item. A users search keeps only
    // the user, and a videos search over the same answer keeps only the video.
    const auto answer =
        searchAnswer(QJsonArray {listedVideoJson(), QJsonValue::Null, userJson(), collectionItemJson()});
    const SearchResults results = SearchResults::fromData(answer, request, firstPage);
    ASSERT_EQ(results.items.size(), 1);
    EXPECT_EQ(std::get<User>(results.items[0].value).name, QStringLiteral("Ann Example"));
    EXPECT_EQ(results.request, request);
    EXPECT_EQ(results.pagination, firstPage);

    const SearchResults videos =
        SearchResults::fromData(answer, {QStringLiteral("demo"), Scope::videos}, firstPage);
    ASSERT_EQ(videos.items.size(), 1);
    EXPECT_TRUE(std::holds_alternative<Video>(videos.items[0].value));
    // A null nodes list gives no items rather than an error.
    EXPECT_TRUE(SearchResults::fromData(searchAnswer(QJsonValue::Null), request, firstPage).items.isEmpty());
}

TEST(SearchResultsTest, GivesEveryItemANewIdentifier)
{
    const SearchRequest request {QStringLiteral("ann"), Scope::users};
    const auto answer = searchAnswer(QJsonArray {userJson()});
    // Each conversion gives every item a fresh identifier. The same user converted twice has equal
    // values but unequal items, while a copy keeps the identifier and its hash.
    const SearchResults first = SearchResults::fromData(answer, request, firstPage);
    const SearchResults second = SearchResults::fromData(answer, request, firstPage);
    EXPECT_EQ(first.items[0].value, second.items[0].value);
    EXPECT_NE(first.items, second.items);
    const SearchItem copy = first.items[0];
    EXPECT_EQ(copy, first.items[0]);
    EXPECT_EQ(qHash(copy, 3), qHash(first.items[0], 3));
}

TEST(SearchResultsTest, AppendingKeepsTheRequestAndTakesThePagination)
{
    const auto answer = searchAnswer(QJsonArray {userJson()});
    const SearchResults first =
        SearchResults::fromData(answer, {QStringLiteral("ann"), Scope::users}, firstPage);
    const Pagination lastPage {true, false, QStringLiteral("Mw"), QStringLiteral("Mw")};
    const SearchResults other =
        SearchResults::fromData(answer, {QStringLiteral("bo"), Scope::users}, lastPage);
    // Joining keeps the receiver's request, ann, takes the argument's pagination, and puts the
    // argument's items after its own.
    const SearchResults joined = first.appending(other);
    EXPECT_EQ(joined.request, first.request);
    EXPECT_EQ(joined.pagination, lastPage);
    ASSERT_EQ(joined.items.size(), 2);
    EXPECT_EQ(joined.items[1], other.items[0]);
}
