#pragma once

#include "tools/GraphQLGenerator/Model.h"

#include <string>
#include <vector>

namespace tarnvik::codegen {

// The response keys of the map a set's accessors read once the response checker has kept what the set
// selects: its own fields, those of every fragment it spreads and of every type case, each once and
// sorted as QJsonObject sorts its keys (GraphQL names are ASCII, so by byte). An accessor looks its key
// up at its position in this list first; a map of another shape (a type case with fewer fields, a set
// spread inside a larger one) only costs the ordinary search.
std::vector<std::string> expectedMapKeys(const SetModel& set, const Model& model);

// The position of the key in the list, which holds it.
std::size_t expectedPosition(const std::vector<std::string>& keys, const std::string& key);

} // namespace tarnvik::codegen
