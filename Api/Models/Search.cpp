/*
 * Converts search scopes to and from their raw text and the schema's search type, and turns a
 * search answer into results. fromData passes each node to foundValue, keeps only nodes whose type
 * matches the request's scope, and wraps each in a SearchItem with a fresh UUID. appending joins a
 * loaded page to the earlier ones and takes the newer pagination. The raw-value table is indexed
 * by the scope's value minus one, so its order must follow the enum's.
 */
#include "Api/Models/Search.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/GraphQL/Fragments/CollectionItemFragment.h"
#include "Api/GraphQL/Fragments/TagFragment.h"
#include "Api/GraphQL/Fragments/UserFragment.h"
#include "Api/GraphQL/Fragments/VideoFragment.h"
#include "Api/Models/NodeLists.h"

#include <array>

namespace tarnvik::api {

namespace {

// Position i holds the text of the scope whose value is i + 1, since videos starts at 1.
constexpr std::array<QStringView, 4> scopeRawValues {u"videos", u"collections", u"users", u"tags"};

using SearchNode = graphql::SearchQuery::Data::Channel::Search::Node;

// The node's model when it is of the type the scope keeps.
std::optional<SearchItem::Value> foundValue(const SearchNode& node, SearchRequest::Scope scope)
{
    switch (scope) {
    case SearchRequest::Scope::videos:
        if (const auto video = node.asVideo())
            return Video::fromFragment(video->fragments().videoFragment());
        break;
    case SearchRequest::Scope::collections:
        if (const auto collection = node.asCollection())
            return CollectionItem::fromFragment(collection->fragments().collectionItemFragment());
        break;
    case SearchRequest::Scope::users:
        if (const auto user = node.asUser())
            return User::fromFragment(user->fragments().userFragment());
        break;
    case SearchRequest::Scope::tags:
        if (const auto tag = node.asTag())
            return Tag::fromFragment(tag->fragments().tagFragment());
        break;
    }
    // A node of a type other than the scope's falls through the break to here and is left out.
    return std::nullopt;
}

} // namespace

QString rawValue(SearchRequest::Scope scope)
{
    // Example: tags is 4, so index 3 gives "tags". A value outside 1 to 4 would index outside the
    // table.
    return scopeRawValues[size_t(scope) - 1].toString();
}

std::optional<SearchRequest::Scope> scopeFromRawValue(QStringView text)
{
    for (size_t i = 0; i < scopeRawValues.size(); ++i) {
        // The match is exact and case-sensitive; scopeFromText lower-cases before calling this.
        if (scopeRawValues[i] == text)
            return SearchRequest::Scope(i + 1);
    }
    return std::nullopt;
}

SearchRequest::Scope scopeFromText(const std::optional<QString>& text)
{
    if (!text)
        return SearchRequest::Scope::videos;
    // Example: "Users" lower-cases to "users" and gives users; "people" names no scope and falls
    // back to videos.
    return scopeFromRawValue(text->toLower()).value_or(SearchRequest::Scope::videos);
}

graphql::Search searchType(SearchRequest::Scope scope)
{
    switch (scope) {
    case SearchRequest::Scope::videos:
        return graphql::Search::video;
    case SearchRequest::Scope::collections:
        return graphql::Search::collection;
    case SearchRequest::Scope::users:
        return graphql::Search::user;
    case SearchRequest::Scope::tags:
        return graphql::Search::tag;
    }
    // Reached only for a value outside the four enumerators.
    return graphql::Search::video;
}

size_t qHash(const SearchItem& item, size_t seed)
{
    Hasher hasher(seed);
    // The id differs for every item made, so two separate conversions of one object neither
    // compare equal nor hash alike.
    hasher.add(item.id).add(item.value.index());
    std::visit([&](const auto& value) { hasher.add(value); }, item.value);
    return hasher.result();
}

SearchResults SearchResults::fromData(const graphql::SearchQuery::Data::Channel::Search& data,
    const SearchRequest& request, const Pagination& pagination)
{
    return converting(u"SearchResults", [&] {
        QList<SearchItem> items = nodelists::kept(data.nodes(), [&](const SearchNode& node) {
            std::optional<SearchItem::Value> value = foundValue(node, request.scope);
            // A none from foundValue becomes none here, which drops the node from the items.
            return value ? std::optional(SearchItem(std::move(*value))) : std::nullopt;
        });
        return SearchResults {.request = request, .items = std::move(items), .pagination = pagination};
    });
}

SearchResults SearchResults::appending(const SearchResults& other) const
{
    // The request stays this one's; the other's pagination is the later page's, so the next load
    // continues after it.
    SearchResults joined {.request = request, .items = items, .pagination = other.pagination};
    joined.items.append(other.items);
    return joined;
}

} // namespace tarnvik::api
