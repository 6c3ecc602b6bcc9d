/*
 * Validates GraphQL input literals and variable uses against schema types. check handles variables
 * and null first, strips the non-null wrapper, walks list types item by item and ends in
 * checkNamed for scalars, enums and input objects. checkNamed recurses back into check for each
 * input field. checkArguments applies check to every argument of a field or directive and then
 * demands the required ones. Each failure throws a GeneratorError built from the value's location
 * and the `where` text the calls extend on the way down.
 */
#include "tools/GraphQLGenerator/InputValueChecker.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tarnvik::codegen {

namespace {

// GraphQL's "are types compatible" rule for a variable's type in a location's type.
bool isCompatible(const ast::TypeRef& variable, const ast::TypeRef& location)
{
    // Non-null wrappers are peeled first: a non-null location needs a non-null variable, while a
    // non-null variable may stand in a nullable location. E.g. [Int!]! into [Int]: the variable's
    // ! is stripped, both are lists, then Int! into Int strips again and Int equals Int; Int into
    // Int! fails.
    if (location.isNonNull())
        return variable.isNonNull() && isCompatible(*variable.inner, *location.inner);
    if (variable.isNonNull())
        return isCompatible(*variable.inner, location);
    if (location.kind == ast::TypeRef::Kind::list)
        return variable.kind == ast::TypeRef::Kind::list && isCompatible(*variable.inner, *location.inner);
    // A list variable cannot fill a named location; past this point both sides are named types
    // compared by name.
    if (variable.kind == ast::TypeRef::Kind::list)
        return false;
    return variable.name == location.name;
}

bool isInt32(const std::string& digits)
{
    // errno is reset because strtoll only sets it on overflow; ERANGE means the digits exceed even
    // long long, and the range test catches values that fit long long but not 32 bits, such as
    // 2147483648.
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    return errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

} // namespace

InputValueChecker::InputValueChecker(const Schema& schema) : m_schema(schema)
{
}

void InputValueChecker::check(const ast::Value& value, const ast::TypeRef& expected, VariableScope* scope,
    bool locationHasDefault, const std::string& where) const
{
    if (value.kind == ast::Value::Kind::variable) {
        checkVariable(value, expected, scope, locationHasDefault, where);
        return;
    }
    // A literal null fits any nullable type, whatever its named type is.
    if (value.kind == ast::Value::Kind::nullValue) {
        if (expected.isNonNull())
            throw GeneratorError(value.location, where + " is " + expected.text() + " and cannot be null");
        return;
    }
    const ast::TypeRef& type = expected.nullable();
    // A non-list value for a list type is checked as the item type, as GraphQL coerces a single
    // value to a one-item list; items never inherit the location's default.
    if (type.kind == ast::TypeRef::Kind::list) {
        if (value.kind == ast::Value::Kind::list) {
            for (const ast::Value& item : value.items)
                check(item, *type.inner, scope, false, where + " (an item)");
        } else {
            check(value, *type.inner, scope, false, where);
        }
        return;
    }
    checkNamed(value, m_schema.type(type.name), scope, where);
}

void InputValueChecker::checkVariable(const ast::Value& value, const ast::TypeRef& expected,
    VariableScope* scope, bool locationHasDefault, const std::string& where) const
{
    if (!scope)
        throw GeneratorError(value.location, where + " must be a constant, not a variable");
    const auto found = scope->definitions.find(value.text);
    if (found == scope->definitions.end())
        throw GeneratorError(
            value.location, "the variable $" + value.text + " is not declared by the operation");
    // Marks the variable as used in the scope passed by the caller.
    scope->used.insert(value.text);
    const ast::VariableDefinition& variable = *found->second;
    // GraphQL's variable usage rule: a nullable variable may fill a non-null location when the
    // location has a default or the variable has a non-null default, and is then compared against
    // the location's nullable inner type. E.g. $limit: Int = 10 for an Int! argument is checked
    // against Int and passes; without the default it fails.
    const bool mayFillNonNull = expected.isNonNull() && !variable.type.isNonNull()
        && (locationHasDefault
            || (variable.defaultValue && variable.defaultValue->kind != ast::Value::Kind::nullValue));
    const ast::TypeRef& location = mayFillNonNull ? *expected.inner : expected;
    if (!isCompatible(variable.type, location)) {
        throw GeneratorError(value.location,
            "the variable $" + value.text + " of type " + variable.type.text() + " cannot stand for " + where
                + " of type " + expected.text());
    }
}

void InputValueChecker::checkNamed(
    const ast::Value& value, const TypeDefinition& type, VariableScope* scope, const std::string& where) const
{
    // Throws, so calling it ends the check; value.describe() names what was given.
    auto mismatch = [&] {
        throw GeneratorError(value.location, where + " expects " + type.name + ", not " + value.describe());
    };
    using Kind = ast::Value::Kind;
    switch (type.kind) {
    case TypeKind::scalar:
        // Built-in scalars check the literal kind; any other scalar name accepts every literal
        // kind. Float also takes an integer literal, and ID takes a string or an integer.
        if (type.name == "Int") {
            if (value.kind != Kind::intValue)
                mismatch();
            // The lexer keeps integer digits as written, so the 32-bit range is checked here.
            if (!isInt32(value.text))
                throw GeneratorError(
                    value.location, where + ": " + value.text + " does not fit a GraphQL Int");
        } else if (type.name == "Float") {
            if (value.kind != Kind::intValue && value.kind != Kind::floatValue)
                mismatch();
        } else if (type.name == "String") {
            if (value.kind != Kind::stringValue)
                mismatch();
        } else if (type.name == "Boolean") {
            if (value.kind != Kind::booleanValue)
                mismatch();
        } else if (type.name == "ID") {
            if (value.kind != Kind::stringValue && value.kind != Kind::intValue)
                mismatch();
        }
        return;
    case TypeKind::enumeration:
        if (value.kind != Kind::enumValue)
            mismatch();
        // The literal must match one of the enum's declared values exactly.
        for (const std::string& known : type.enumValues) {
            if (known == value.text)
                return;
        }
        throw GeneratorError(value.location, where + ": " + type.name + " has no value " + value.text);
    case TypeKind::inputObject:
        if (value.kind != Kind::object)
            mismatch();
        for (const auto& [name, fieldValue] : value.fields) {
            const InputValueDefinition* field = type.inputField(name);
            if (!field)
                throw GeneratorError(
                    fieldValue.location, "the input object " + type.name + " has no field " + name);
            // Each given field is checked with its own default flag, so a nullable variable can
            // fill a non-null field that has a default.
            check(fieldValue, field->type, scope, field->defaultValue.has_value(), type.name + "." + name);
        }
        // Second pass: every non-null field without a default must appear among the given fields.
        for (const InputValueDefinition& field : type.inputFields) {
            if (!field.type.isNonNull() || field.defaultValue)
                continue;
            bool given = false;
            for (const auto& entry : value.fields)
                given = given || entry.first == field.name;
            if (!given)
                throw GeneratorError(
                    value.location, where + " lacks the required field " + field.name + " of " + type.name);
        }
        return;
    // Any other type kind cannot be given as input.
    default:
        throw GeneratorError(value.location, where + " has the type " + type.name + ", which takes no input");
    }
}

void InputValueChecker::checkArguments(const std::vector<ast::Argument>& arguments,
    const std::vector<InputValueDefinition>& definitions, VariableScope* scope, const std::string& owner,
    const SourceLocation& ownerLocation) const
{
    for (const ast::Argument& argument : arguments) {
        const InputValueDefinition* definition = nullptr;
        // Linear search by name; an argument the definitions lack is reported at the argument's
        // own location.
        for (const InputValueDefinition& candidate : definitions) {
            if (candidate.name == argument.name)
                definition = &candidate;
        }
        if (!definition)
            throw GeneratorError(argument.location, owner + " has no argument \"" + argument.name + "\"");
        check(argument.value, definition->type, scope, definition->defaultValue.has_value(),
            "the argument \"" + argument.name + "\" of " + owner);
    }
    // Then every non-null argument without a default must be present, reported at the owner's
    // location since no argument token exists to point at.
    for (const InputValueDefinition& definition : definitions) {
        if (!definition.type.isNonNull() || definition.defaultValue)
            continue;
        bool given = false;
        for (const ast::Argument& argument : arguments)
            given = given || argument.name == definition.name;
        if (!given)
            throw GeneratorError(ownerLocation, owner + " needs the argument \"" + definition.name + "\"");
    }
}

} // namespace tarnvik::codegen
