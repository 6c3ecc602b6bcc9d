#pragma once

#include "tools/GraphQLGenerator/InputValueChecker.h"
#include "tools/GraphQLGenerator/Model.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarnvik::codegen {

// A fragment of the documents, with its type condition resolved.
struct FragmentInfo {
    const ast::Definition* definition = nullptr;
    const TypeDefinition* type = nullptr;
    std::vector<std::string> possibleTypes;
};

// What a selection set is resolved against. `scope` holds the operation's variables; it is null inside
// a fragment, where no variable may stand.
struct SetContext {
    const Schema& schema;
    const std::map<std::string, FragmentInfo>& fragments;
    const InputValueChecker& checker;
    VariableScope* scope;
};

// Resolves one selection set of a document against the schema, with every set below it: its field
// list, its type-conditioned views, its accessors and fragment accessors, and the memberwise
// initialiser or factories that exist. Throws GeneratorError at the first problem.
std::unique_ptr<SetModel> buildSelectionSet(const SetContext& context, SetModel::Kind kind,
    const std::string& className, const std::string& qualifiedName, const TypeDefinition& type,
    const ast::SelectionList& selections, const SourceLocation& location);

} // namespace tarnvik::codegen
