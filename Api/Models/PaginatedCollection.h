#pragma once

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Models/Pagination.h"

#include <QList>

#include <type_traits>
#include <utility>

namespace tarnvik::api {

// One page of a list the service returns as a connection, grown in place as further pages arrive: the
// elements held so far in the service's order, the cursor state of the last page merged in, and the
// count the service reports for the whole list (not kept in step with the elements). The default value
// is the empty page that stands in for a page a response leaves out.
template <typename Element>
struct PaginatedCollection {
    QList<Element> elements;
    Pagination pagination;
    qint64 totalCount = 0;

    // Only the elements count; a page with none is empty whatever totalCount says.
    bool isEmpty() const { return elements.isEmpty(); }
    qsizetype count() const { return elements.size(); }
    // A position from 0 to count() - 1.
    const Element& operator[](qsizetype position) const { return elements[position]; }
    bool hasMorePages() const { return pagination.hasNextPage; }

    // One element at the back or the front; the cursors and the count stay.
    void append(Element element) { elements.append(std::move(element)); }
    void prepend(Element element) { elements.prepend(std::move(element)); }

    // A further page: its elements after these (nothing de-duplicated), its cursor state in place of
    // this one's, this page's totalCount kept.
    void append(const PaginatedCollection& other)
    {
        elements.append(other.elements);
        pagination = other.pagination;
    }

    PaginatedCollection appending(const PaginatedCollection& other) const
    {
        PaginatedCollection merged = *this;
        merged.append(other);
        return merged;
    }

    friend bool operator==(const PaginatedCollection&, const PaginatedCollection&) = default;
};

template <typename Element>
size_t qHash(const PaginatedCollection<Element>& page, size_t seed = 0)
{
    return hashFields(seed, page.elements, page.pagination, page.totalCount);
}

namespace detail {

template <typename PageFragment, typename Elements>
using PageElement = typename std::invoke_result_t<Elements&, const PageFragment&>::value_type;

template <typename PageFragment, typename Elements, typename Count>
PaginatedCollection<PageElement<PageFragment, Elements>> convertedPage(
    const PageFragment& fragment, Elements& elements, Count count)
{
    return converting(u"PaginatedCollection", [&] {
        return PaginatedCollection<PageElement<PageFragment, Elements>> {
            .elements = elements(fragment),
            .pagination = Pagination::fromFragment(fragment.pageInfo().fragments().pageInfoFragment()),
            .totalCount = count(fragment),
        };
    });
}

} // namespace detail

// The page conversions of the models share one procedure: the elements by the page's own element
// conversion, then the required "pageInfo", then the required "totalCount" as the service sends it.
template <typename PageFragment, typename Elements>
auto convertedPage(const PageFragment& fragment, Elements&& elements)
    -> PaginatedCollection<detail::PageElement<PageFragment, Elements>>
{
    return detail::convertedPage(
        fragment, elements, [](const PageFragment& page) -> qint64 { return page.totalCount(); });
}

// The same for a page whose selection holds no total count (notifications, the queue, the collections
// list): its totalCount is 0.
template <typename PageFragment, typename Elements>
auto convertedUncountedPage(const PageFragment& fragment, Elements&& elements)
    -> PaginatedCollection<detail::PageElement<PageFragment, Elements>>
{
    return detail::convertedPage(fragment, elements, [](const PageFragment&) -> qint64 { return 0; });
}

} // namespace tarnvik::api
