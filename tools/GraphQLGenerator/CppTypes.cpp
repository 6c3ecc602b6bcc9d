/*
 * Maps GraphQL types to the C++ types the generated code spells out. leafCppType picks the type
 * for the innermost named type. presentCppType and cppType wrap that leaf in QList and
 * std::optional according to the list and non-null wrappers. accessorType combines both steps for
 * a selected field, using its nested set and its condition.
 */
#include "tools/GraphQLGenerator/CppTypes.h"

namespace tarnvik::codegen {

std::string leafCppType(
    const TypeDefinition& named, const SetModel* set, TypeUsage usage, const SourceLocation& where)
{
    switch (named.kind) {
    case TypeKind::object:
    case TypeKind::interface:
    case TypeKind::unionType:
        // Composite types become the class generated for the nested selection set, so set must be
        // non-null on this path.
        return set->qualifiedName;
    case TypeKind::enumeration:
    case TypeKind::inputObject:
        return "graphql::" + named.name;
    case TypeKind::scalar:
        break;
    }
    if (named.name == "String" || named.name == "ID")
        return "QString";
    if (named.name == "Int")
        return "qint64";
    if (named.name == "Boolean")
        return "bool";
    if (named.name == "Float")
        throw GeneratorError(where, "Float values are not supported: no document of the program uses one");
    // Any other scalar is accepted only as input, where it is carried as QString.
    if (usage == TypeUsage::input)
        return "QString";
    throw GeneratorError(where,
        "the custom scalar " + named.name + " is only supported as a variable, where it is sent as text");
}

std::string presentCppType(const ast::TypeRef& type, const std::string& leaf)
{
    switch (type.kind) {
    case ast::TypeRef::Kind::nonNull:
        // A non-null wrapper adds nothing. Whether list items are optional is decided separately
        // by cppType on the item type.
        return presentCppType(*type.inner, leaf);
    case ast::TypeRef::Kind::list:
        // Example: [ID!] gives QList<QString>, [ID] gives QList<std::optional<QString>>, and
        // cppType of a nullable [ID!] gives std::optional<QList<QString>>.
        return "QList<" + cppType(*type.inner, leaf) + ">";
    case ast::TypeRef::Kind::named:
        break;
    }
    return leaf;
}

std::string cppType(const ast::TypeRef& type, const std::string& leaf)
{
    const std::string present = presentCppType(type, leaf);
    return type.isNonNull() ? present : "std::optional<" + present + ">";
}

AccessorType accessorType(const FieldModel& field)
{
    const std::string leaf = leafCppType(*field.namedType, field.set, TypeUsage::output, field.location);
    // The present type is always taken. The flag records the optional instead, so spelled() can
    // add it. A condition sets the flag even for a non-null field.
    return {presentCppType(field.type, leaf), !field.type.isNonNull() || field.condition.has_value()};
}

bool passedByValue(const std::string& cppType)
{
    // Only these two exact spellings give true. QString, QList and generated classes give false.
    return cppType == "bool" || cppType == "qint64";
}

bool isSchemaType(const TypeDefinition* type)
{
    return type && (type->kind == TypeKind::enumeration || type->kind == TypeKind::inputObject);
}

} // namespace tarnvik::codegen
