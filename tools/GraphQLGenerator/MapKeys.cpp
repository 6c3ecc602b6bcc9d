/*
 * Collects the sorted, distinct response keys that a set's accessors expect, walking the field
 * list recursively through fragment spreads and type cases. It also finds a key's index in that
 * list by binary search.
 */
#include "tools/GraphQLGenerator/MapKeys.h"

#include <algorithm>
#include <set>

namespace tarnvik::codegen {

namespace {

void addEntryKeys(const std::vector<EntryModel>& entries, const Model& model, std::set<std::string>& keys)
{
    for (const EntryModel& entry : entries) {
        switch (entry.kind) {
        case EntryModel::Kind::field:
            keys.insert(entry.field->responseKey);
            break;
        case EntryModel::Kind::fragmentSpread:
            // A spread contributes the fragment's own field list, found by name through the model,
            // and recursion follows its nested spreads.
            addEntryKeys(model.fragment(entry.fragmentName)->set->fieldList, model, keys);
            break;
        case EntryModel::Kind::typeCase:
            addEntryKeys(entry.defaultEntries, model, keys);
            for (const SetModel* variant : entry.variants)
                addEntryKeys(variant->fieldList, model, keys);
            break;
        }
    }
}

} // namespace

std::vector<std::string> expectedMapKeys(const SetModel& set, const Model& model)
{
    // std::set drops duplicates and orders keys by byte, so the returned vector is sorted, as
    // lower_bound below needs.
    std::set<std::string> keys;
    addEntryKeys(set.fieldList, model, keys);
    for (const FieldModel* field : set.accessors)
        keys.insert(field->responseKey);
    return {keys.begin(), keys.end()};
}

std::size_t expectedPosition(const std::vector<std::string>& keys, const std::string& key)
{
    // Binary search; for a key in the list it returns its index, e.g. "id" in ["__typename", "id",
    // "name"] gives 1.
    return std::size_t(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
}

} // namespace tarnvik::codegen
