/*
 * Turns type references back into GraphQL text, describes a value's kind for error messages, and
 * compares types and values by structure, recursing through wrappers, list items and object
 * fields.
 */
#include "tools/GraphQLGenerator/Ast.h"

namespace tarnvik::codegen::ast {

std::string TypeRef::text() const
{
    switch (kind) {
    case Kind::named:
        return name;
    case Kind::list:
        // Example: a list around a non-null ID gives "[" + "ID!" + "]", which is "[ID!]".
        return '[' + inner->text() + ']';
    case Kind::nonNull:
        return inner->text() + '!';
    }
    return {};
}

bool operator==(const TypeRef& a, const TypeRef& b)
{
    if (a.kind != b.kind)
        return false;
    // Two wrappers of the same kind compare their inner types recursively, and named types compare
    // only their names.
    return a.kind == TypeRef::Kind::named ? a.name == b.name : *a.inner == *b.inner;
}

std::string Value::describe() const
{
    switch (kind) {
    case Kind::variable:
        return "the variable $" + text;
    case Kind::intValue:
        return "the integer " + text;
    case Kind::floatValue:
        return "the number " + text;
    case Kind::stringValue:
        return "a string";
    case Kind::booleanValue:
        return "the boolean " + text;
    case Kind::nullValue:
        return "null";
    case Kind::enumValue:
        return "the enum value " + text;
    case Kind::list:
        return "a list";
    case Kind::object:
        return "an input object";
    }
    return {};
}

bool operator==(const Value& a, const Value& b)
{
    // The location is left out, so the same value written in two places compares equal. Items and
    // fields compare in order.
    return a.kind == b.kind && a.text == b.text && a.items == b.items && a.fields == b.fields;
}

} // namespace tarnvik::codegen::ast
