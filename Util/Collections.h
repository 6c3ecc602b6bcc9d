/*
 * Generic helpers for any list with begin, end, size and operator[]. Lookups by id all go through
 * idOf, and indexOfId is the search that firstWithId and containsId build on. elementAt
 * bounds-checks and returns the element by value inside an optional; elementAfter and
 * elementBefore guard the index arithmetic and then defer to it.
 */
#pragma once

#include <QSet>
#include <QtGlobal>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>

namespace tarnvik::util {

// Safe and identity-based access to lists (QList, std::vector, …). Identity is an element's `id`:
// a member function id() or a data member id, whichever the type has.

template <typename Element>
decltype(auto) idOf(const Element& element)
{
    // The requires-expression picks id() when it can be called; otherwise the parenthesised member
    // makes decltype(auto) return a const reference to it.
    if constexpr (requires { element.id(); })
        return element.id();
    else
        return (element.id);
}

template <typename List>
std::optional<typename List::value_type> elementAt(const List& list, qsizetype index)
{
    // Negative and past-the-end indexes give nothing; the size is cast so both sides of the
    // comparison are signed.
    if (index < 0 || index >= qsizetype(std::size(list)))
        return std::nullopt;
    return list[index];
}

template <typename List>
std::optional<typename List::value_type> elementAfter(const List& list, qsizetype index)
{
    // The maximum is checked first so index + 1 cannot overflow; elementBefore guards the minimum
    // the same way.
    return index == std::numeric_limits<qsizetype>::max() ? std::nullopt : elementAt(list, index + 1);
}

template <typename List>
std::optional<typename List::value_type> elementBefore(const List& list, qsizetype index)
{
    return index == std::numeric_limits<qsizetype>::min() ? std::nullopt : elementAt(list, index - 1);
}

// The first element of each id, in order.
template <typename List>
List unique(const List& list)
{
    using Id = std::remove_cvref_t<decltype(idOf(*std::begin(list)))>;
    // Ids must be hashable for QSet. With ids 1, 2, 1, 3 the result keeps the first 1 and drops
    // the second.
    QSet<Id> seen;
    List result;
    for (const auto& element : list) {
        const auto& id = idOf(element);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        result.push_back(element);
    }
    return result;
}

template <typename List, typename Id>
std::optional<qsizetype> indexOfId(const List& list, const Id& id)
{
    const auto found = std::find_if(
        std::begin(list), std::end(list), [&](const auto& element) { return idOf(element) == id; });
    if (found == std::end(list))
        return std::nullopt;
    return qsizetype(std::distance(std::begin(list), found));
}

template <typename List, typename Id>
std::optional<typename List::value_type> firstWithId(const List& list, const Id& id)
{
    const std::optional<qsizetype> index = indexOfId(list, id);
    // Indexes the list again rather than keeping the iterator, so the list needs operator[].
    return index ? std::optional(list[*index]) : std::nullopt;
}

template <typename List, typename Id>
bool containsId(const List& list, const Id& id)
{
    return indexOfId(list, id).has_value();
}

// Removes every element with the id, not only the first.
template <typename List, typename Id>
void removeId(List& list, const Id& id)
{
    // remove_if moves the kept elements to the front and erase trims the leftover tail.
    list.erase(std::remove_if(std::begin(list), std::end(list),
                   [&](const auto& element) { return idOf(element) == id; }),
        std::end(list));
}

} // namespace tarnvik::util
