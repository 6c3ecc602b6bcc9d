/*
 * Copies a page-info fragment's two flags and two cursors into a Pagination inside converting,
 * labelled with the model's name, and hashes those same four fields, so values equal under the
 * defaulted == hash alike.
 */
#include "Api/Models/Pagination.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/GraphQL/Fragments/PageInfoFragment.h"

namespace tarnvik::api {

Pagination Pagination::fromFragment(const graphql::PageInfoFragment& fragment)
{
    return converting(u"Pagination", [&] {
        return Pagination {
            .hasPreviousPage = fragment.hasPreviousPage(),
            .hasNextPage = fragment.hasNextPage(),
            .startCursor = fragment.startCursor(),
            .endCursor = fragment.endCursor(),
        };
    });
}

size_t qHash(const Pagination& pagination, size_t seed)
{
    return hashFields(seed, pagination.hasPreviousPage, pagination.hasNextPage, pagination.startCursor,
        pagination.endCursor);
}

} // namespace tarnvik::api
