#pragma once

#include "tools/GraphQLGenerator/CodeWriter.h"
#include "tools/GraphQLGenerator/Model.h"

namespace tarnvik::codegen {

// Writes the entries of a field list as the runtime's Selection values, one per line, each followed by a
// comma: fields with their output types, aliases and arguments, include conditions, fragment spreads and
// type cases.
void writeFieldListEntries(CodeWriter& writer, const std::vector<EntryModel>& entries);

} // namespace tarnvik::codegen
