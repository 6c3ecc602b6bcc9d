#pragma once

#include "tools/GraphQLGenerator/Model.h"

#include <string>

namespace tarnvik::codegen {

enum class TypeUsage { output = 1, input };

// The C++ type of one value of a named type: QString for String and ID (and, as input, for custom
// scalars, which are sent as text), qint64 for Int, bool for Boolean, the generated class of an enum or
// input object, or the nested selection set `set` of a composite type.
std::string leafCppType(
    const TypeDefinition& named, const SetModel* set, TypeUsage usage, const SourceLocation& where);

// The type held for a GraphQL type: a nullable type is a std::optional, a list a QList.
std::string cppType(const ast::TypeRef& type, const std::string& leaf);
// The same, for a value known to be there: the outer optional is left off.
std::string presentCppType(const ast::TypeRef& type, const std::string& leaf);

// What an accessor of a selected field reads: the value type, and whether the getter yields an optional.
// A field under a condition is optional even where the schema says non-null, since it may not have run.
struct AccessorType {
    std::string valueType;
    bool optional = false;

    std::string spelled() const { return optional ? "std::optional<" + valueType + ">" : valueType; }
};
AccessorType accessorType(const FieldModel& field);

bool passedByValue(const std::string& cppType);

// An enumeration or input object of the schema, which the generated schema types header declares.
bool isSchemaType(const TypeDefinition* type);

} // namespace tarnvik::codegen
