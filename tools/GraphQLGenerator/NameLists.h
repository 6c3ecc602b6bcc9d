/*
 * Linear-search helpers over small name lists: membership, whether every name of one list is in
 * another, and whether two lists share a name. An empty subset counts as included, and an empty
 * list overlaps nothing.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace tarnvik::codegen {

// Questions about lists of type names, such as a set's possible types.

inline bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

inline bool includesAll(const std::vector<std::string>& superset, const std::vector<std::string>& subset)
{
    return std::all_of(
        subset.begin(), subset.end(), [&](const std::string& name) { return contains(superset, name); });
}

inline bool overlaps(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return std::any_of(a.begin(), a.end(), [&](const std::string& name) { return contains(b, name); });
}

} // namespace tarnvik::codegen
