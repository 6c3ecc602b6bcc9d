#pragma once

#include "tools/GraphQLGenerator/GeneratorError.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnvik::codegen::ast {

// A type as written in a variable definition or in the schema: a named type, wrapped in lists and
// non-null markers ("[ID!]!").
struct TypeRef {
    enum class Kind { named = 1, list, nonNull };

    Kind kind = Kind::named;
    std::string name; // for named
    std::shared_ptr<const TypeRef> inner; // for list and nonNull

    static TypeRef named(std::string name) { return {Kind::named, std::move(name), nullptr}; }
    static TypeRef list(TypeRef inner)
    {
        return {Kind::list, {}, std::make_shared<const TypeRef>(std::move(inner))};
    }
    static TypeRef nonNull(TypeRef inner)
    {
        return {Kind::nonNull, {}, std::make_shared<const TypeRef>(std::move(inner))};
    }

    bool isNonNull() const { return kind == Kind::nonNull; }
    // The named type inside every wrapper.
    const std::string& namedType() const { return kind == Kind::named ? name : inner->namedType(); }
    // The same type without its outer non-null marker.
    const TypeRef& nullable() const { return kind == Kind::nonNull ? *inner : *this; }
    std::string text() const;

    friend bool operator==(const TypeRef& a, const TypeRef& b);
};

struct Value {
    enum class Kind {
        variable = 1,
        intValue,
        floatValue,
        stringValue,
        booleanValue,
        nullValue,
        enumValue,
        list,
        object
    };

    Kind kind = Kind::nullValue;
    // The variable's name (without "$"), the number's digits, the string, "true"/"false" or the enum value.
    std::string text;
    std::vector<Value> items; // list
    std::vector<std::pair<std::string, Value>> fields; // object, in document order
    SourceLocation location;

    std::string describe() const;
    friend bool operator==(const Value& a, const Value& b);
};

struct Argument {
    std::string name;
    Value value;
    SourceLocation location;
};

struct Directive {
    std::string name;
    std::vector<Argument> arguments;
    SourceLocation location;
};

struct Selection;
using SelectionList = std::vector<Selection>;

struct Selection {
    enum class Kind { field = 1, fragmentSpread, inlineFragment };

    Kind kind = Kind::field;
    std::optional<std::string> alias; // field
    std::string name; // field name or spread fragment's name
    std::vector<Argument> arguments; // field
    std::vector<Directive> directives;
    std::optional<std::string> typeCondition; // inline fragment
    SelectionList selections; // field with sub-selections, inline fragment
    SourceLocation location;

    const std::string& responseKey() const { return alias ? *alias : name; }
};

struct VariableDefinition {
    std::string name;
    TypeRef type;
    std::optional<Value> defaultValue;
    SourceLocation location;
};

// One operation or fragment of a document.
struct Definition {
    enum class Kind { query = 1, mutation, subscription, fragment };

    Kind kind = Kind::query;
    std::string name;
    std::vector<VariableDefinition> variables;
    std::string typeCondition; // fragment
    std::vector<Directive> directives;
    SelectionList selections;
    // The definition's text exactly as the file holds it, from its keyword to its closing brace.
    std::string text;
    SourceLocation location;
};

} // namespace tarnvik::codegen::ast
