#pragma once

#include "tools/GraphQLGenerator/Ast.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnvik::codegen {

// Parses an executable GraphQL document: named operations and fragments, their variables (with
// defaults), directives, and selection sets of fields, fragment spreads and inline fragments.
std::vector<ast::Definition> parseDocument(std::string_view source, const std::string& file);

} // namespace tarnvik::codegen
