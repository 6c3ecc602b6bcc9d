#pragma once

#include "tools/GraphQLGenerator/Schema.h"

#include <map>
#include <set>
#include <string>

namespace tarnvik::codegen {

// The variables an operation declares, and which of them its selections use.
struct VariableScope {
    std::map<std::string, const ast::VariableDefinition*> definitions;
    std::set<std::string> used;
};

// Checks argument values, input object literals, directive arguments and default values against the
// types the schema expects, as GraphQL's validation rules do; a mismatch throws a GeneratorError.
class InputValueChecker {
public:
    explicit InputValueChecker(const Schema& schema);

    // `scope` is null where only constants may stand (defaults). `locationHasDefault`: the argument or
    // input field has a default of its own, so a nullable variable may fill a non-null slot.
    void check(const ast::Value& value, const ast::TypeRef& expected, VariableScope* scope,
        bool locationHasDefault, const std::string& where) const;

    // Checks the arguments of a field (or directive) against their definitions, and that every required
    // argument is given.
    void checkArguments(const std::vector<ast::Argument>& arguments,
        const std::vector<InputValueDefinition>& definitions, VariableScope* scope, const std::string& owner,
        const SourceLocation& ownerLocation) const;

private:
    void checkNamed(const ast::Value& value, const TypeDefinition& type, VariableScope* scope,
        const std::string& where) const;
    void checkVariable(const ast::Value& value, const ast::TypeRef& expected, VariableScope* scope,
        bool locationHasDefault, const std::string& where) const;

    const Schema& m_schema;
};

} // namespace tarnvik::codegen
