#pragma once

#include <QString>

#include <optional>

namespace tarnvik::api::graphql {
class PageInfoFragment;
}

namespace tarnvik::api {

// The cursor state of one page of a connection. The default value is that of an empty page: no pages
// before or after, no cursors.
struct Pagination {
    bool hasPreviousPage = false;
    bool hasNextPage = false;
    std::optional<QString> startCursor;
    std::optional<QString> endCursor; // the following page is asked for after this cursor

    static Pagination fromFragment(const graphql::PageInfoFragment& fragment);

    friend bool operator==(const Pagination&, const Pagination&) = default;
};

size_t qHash(const Pagination& pagination, size_t seed = 0);

} // namespace tarnvik::api
