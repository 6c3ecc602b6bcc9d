#pragma once

#include "tools/GraphQLGenerator/Schema.h"

#include <string>
#include <string_view>

namespace tarnvik::codegen {

// Reads a schema in the GraphQL schema definition language: the schema block, scalars, object types,
// interfaces, unions, enums and input objects, with descriptions and directives (both ignored).
Schema parseSchema(std::string_view source, const std::string& file);

} // namespace tarnvik::codegen
