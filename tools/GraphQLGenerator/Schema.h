#pragma once

#include "tools/GraphQLGenerator/Ast.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnvik::codegen {

enum class TypeKind { scalar = 1, object, interface, unionType, enumeration, inputObject };

struct InputValueDefinition {
    std::string name;
    ast::TypeRef type;
    std::optional<ast::Value> defaultValue;
    SourceLocation location;
};

struct FieldDefinition {
    std::string name;
    std::vector<InputValueDefinition> arguments;
    ast::TypeRef type;
    SourceLocation location;

    const InputValueDefinition* argument(const std::string& argumentName) const;
};

struct TypeDefinition {
    std::string name;
    TypeKind kind = TypeKind::scalar;
    std::vector<FieldDefinition> fields; // object, interface
    std::vector<std::string> interfaces; // object
    std::vector<std::string> members; // union
    std::vector<std::string> enumValues; // enumeration, in declaration order
    std::vector<InputValueDefinition> inputFields; // input object
    SourceLocation location;
    bool builtIn = false;

    bool isComposite() const;
    bool isInput() const;
    const FieldDefinition* field(const std::string& fieldName) const;
    const InputValueDefinition* inputField(const std::string& fieldName) const;
};

// The schema the documents are checked against: its types by name, in declaration order, and the root
// operation types.
class Schema {
public:
    Schema();

    // Adds a type; a second type of the same name is an error.
    void add(TypeDefinition type);
    void setRootType(ast::Definition::Kind operation, std::string typeName);
    // Checks that every name a type refers to exists and fits; run once all types are added.
    void validate() const;

    const TypeDefinition* find(const std::string& name) const;
    const TypeDefinition& type(const std::string& name) const;
    const TypeDefinition* rootType(ast::Definition::Kind operation) const;
    // The object types a composite type stands for, in alphabetical order: itself for an object type, the
    // implementing objects of an interface, the members of a union.
    std::vector<std::string> possibleTypes(const TypeDefinition& type) const;
    // The schema's own enumerations and input objects, in declaration order.
    std::vector<const TypeDefinition*> declaredTypes(TypeKind kind) const;

private:
    std::map<std::string, TypeDefinition> m_types;
    std::vector<std::string> m_order;
    std::string m_queryType = "Query";
    std::string m_mutationType = "Mutation";
};

} // namespace tarnvik::codegen
