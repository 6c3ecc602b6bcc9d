#pragma once

#include "tools/GraphQLGenerator/CodeWriter.h"
#include "tools/GraphQLGenerator/Model.h"

#include <string>

namespace tarnvik::codegen {

// The C++ of one selection set and every set below it: the class declarations for the header, and the
// member definitions for the source. `fragmentDefinition` is the document's text for a fragment
// structure, which carries it as its static definition(); `model` holds the fragments the set spreads.
void declareSelectionSet(CodeWriter& writer, const SetModel& set);
void defineSelectionSet(
    CodeWriter& writer, const SetModel& set, const Model& model, const std::string& fragmentDefinition);

// Whether the set or a set below it reads or writes an enumeration or input object of the schema.
bool usesSchemaTypes(const SetModel& set);

} // namespace tarnvik::codegen
