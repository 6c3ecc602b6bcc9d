#pragma once

#include "Api/GraphQL/FieldCodec.h"
#include "Api/GraphQL/ResponseMap.h"

#include <optional>

namespace tarnvik::api {

// The base of every generated `Fragments` view: the fragments a set spreads, each read as its own
// structure over the same map. Assigning a fragment merges its map into this one.
class FragmentView {
public:
    const ResponseMap& responseMap() const { return m_responseMap; }

protected:
    explicit FragmentView(ResponseMap responseMap);
    FragmentView(const FragmentView&) = default;
    FragmentView(FragmentView&&) = default;
    FragmentView& operator=(const FragmentView&) = default;
    FragmentView& operator=(FragmentView&&) = default;
    ~FragmentView() = default;

    template <typename Fragment>
    Fragment fragment() const
    {
        return Fragment(m_responseMap);
    }

    // For a fragment that applies to only some of the set's types: the fragment when "__typename" is one
    // of its possible types, none otherwise.
    template <typename Fragment>
    std::optional<Fragment> optionalFragment() const
    {
        if (!Fragment::possibleTypes().contains(
                fields::read<QString>(m_responseMap.jsonObject(), typenameKey())))
            return std::nullopt;
        return Fragment(m_responseMap);
    }

    void mergeFragment(const ResponseMap& fragmentMap) { m_responseMap.merge(fragmentMap); }

    // Assigning none changes nothing.
    template <typename Fragment>
    void mergeOptionalFragment(const std::optional<Fragment>& fragment)
    {
        if (fragment)
            mergeFragment(fragment->responseMap());
    }

private:
    ResponseMap m_responseMap;
};

} // namespace tarnvik::api
