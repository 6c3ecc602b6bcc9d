#pragma once

#include "tools/GraphQLGenerator/DocumentEmitter.h"

namespace tarnvik::codegen {

// The header and source of the schema's enumerations (open enums with an __unknown case) and of the input
// objects that operations take as variables: "Schema/SchemaTypes.h" and ".cpp".
std::pair<EmittedFile, EmittedFile> emitSchemaTypes(const Model& model, const EmitOptions& options);

} // namespace tarnvik::codegen
