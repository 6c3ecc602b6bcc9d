#pragma once

#include "Api/GraphQL/Queries/SearchQuery.h"
#include "Api/GraphQL/Schema/SchemaTypes.h"
#include "Api/Models/CollectionItem.h"
#include "Api/Models/Pagination.h"
#include "Api/Models/Tag.h"
#include "Api/Models/User.h"
#include "Api/Models/Video.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace tarnvik::api {

// What the user searches a channel for: one kind of object at a time.
struct SearchRequest {
    enum class Scope {
        videos = 1, // "videos"
        collections, // "collections"
        users, // "users"
        tags, // "tags"
    };

    QString query; // as typed, not trimmed
    Scope scope = Scope::videos;

    bool isEmpty() const { return query.isEmpty(); }

    friend bool operator==(const SearchRequest&, const SearchRequest&) = default;
};

QString rawValue(SearchRequest::Scope scope);
// The scope whose raw text this is exactly; none for another text.
std::optional<SearchRequest::Scope> scopeFromRawValue(QStringView text);
// Always a scope: the text lower-cased, else (no text, or a text that names none) videos.
SearchRequest::Scope scopeFromText(const std::optional<QString>& text);
// The schema's search type: VIDEO, COLLECTION, USER, TAG (never GROUP).
graphql::Search searchType(SearchRequest::Scope scope);

// One found object with an identifier of its own, new for every item made.
struct SearchItem {
    using Value = std::variant<Video, CollectionItem, User, Tag>;

    QUuid id;
    Value value;

    explicit SearchItem(Value value) : id(QUuid::createUuid()), value(std::move(value)) { }

    friend bool operator==(const SearchItem&, const SearchItem&) = default;
};

size_t qHash(const SearchItem& item, size_t seed = 0);

// The found objects of a request, page by page.
struct SearchResults {
    SearchRequest request;
    QList<SearchItem> items; // in the order of the service
    Pagination pagination; // of the last page loaded

    // The nodes of the answer's search connection whose type the request's scope asks for, each
    // converted and given a new item identifier; the pagination is the one the API client built from
    // the connection's "pageInfo".
    static SearchResults fromData(const graphql::SearchQuery::Data::Channel::Search& data,
        const SearchRequest& request, const Pagination& pagination);

    // These items then the other's, with this request and the other's pagination.
    SearchResults appending(const SearchResults& other) const;
};

} // namespace tarnvik::api
