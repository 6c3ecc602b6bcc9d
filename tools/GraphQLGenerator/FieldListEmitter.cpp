/*
 * Writes the C++ initializer entries that describe a selection set at run time. Each field becomes
 * an api::Selection::field call carrying its name, output type, optional alias and arguments. A
 * field under a skip or include condition is wrapped in includeCondition. A fragment spread points
 * at that fragment's possibleTypes and fieldList. A type case lists one field list per variant,
 * followed by the default entries, which writeFieldListEntries writes by calling itself.
 */
#include "tools/GraphQLGenerator/FieldListEmitter.h"

#include "tools/GraphQLGenerator/Naming.h"

namespace tarnvik::codegen {

namespace {

std::string literal(const std::string& text)
{
    // Every name is emitted as a QStringLiteral, so the generated code holds it as a QString
    // constant.
    return "QStringLiteral(" + cppStringLiteral(text) + ")";
}

std::string outputType(const ast::TypeRef& type, const FieldModel& field)
{
    switch (type.kind) {
    case ast::TypeRef::Kind::nonNull:
        // Wrappers map one to one from the outside in. Example: [ID!] gives
        // list(nonNull(string())).
        return "api::OutputType::nonNull(" + outputType(*type.inner, field) + ")";
    case ast::TypeRef::Kind::list:
        return "api::OutputType::list(" + outputType(*type.inner, field) + ")";
    case ast::TypeRef::Kind::named:
        break;
    }
    const TypeDefinition& named = *field.namedType;
    if (named.isComposite())
        return "api::OutputType::object(" + field.set->qualifiedName + "::fieldList())";
    if (named.kind == TypeKind::enumeration)
        return "api::OutputType::enumeration(" + literal(named.name) + ")";
    if (named.name == "String" || named.name == "ID")
        return "api::OutputType::string()";
    if (named.name == "Int")
        return "api::OutputType::integer()";
    if (named.name == "Boolean")
        return "api::OutputType::boolean()";
    // Any other scalar, such as Float or a custom scalar, ends here with an error.
    throw GeneratorError(field.location,
        "the field \"" + field.name + "\" has the type " + named.name + ", which has no held kind");
}

std::string argumentValue(const ast::Value& value)
{
    switch (value.kind) {
    case ast::Value::Kind::variable:
        return "api::ArgumentValue::variable(" + literal(value.text) + ")";
    case ast::Value::Kind::intValue:
        // The digits are copied as written into the generated code.
        return "api::ArgumentValue::integer(" + value.text + ")";
    case ast::Value::Kind::stringValue:
    case ast::Value::Kind::enumValue:
        // String and enum values both travel as text; the enum value is not checked against the
        // schema here.
        return "api::ArgumentValue::text(" + literal(value.text) + ")";
    case ast::Value::Kind::object: {
        std::string fields;
        for (const auto& [name, fieldValue] : value.fields)
            fields += (fields.empty() ? "" : ", ") + std::string("{") + literal(name) + ", "
                + argumentValue(fieldValue) + "}";
        return "api::ArgumentValue::object({" + fields + "})";
    }
    default:
        // Floats, booleans, null and list values end here.
        throw GeneratorError(value.location,
            "argument values of this kind (" + value.describe()
                + ") are not supported: only variables, integers, strings, enum values and input objects "
                  "are");
    }
}

std::string fieldSelection(const FieldModel& field)
{
    std::string text = "api::Selection::field(" + literal(field.name) + ", " + outputType(field.type, field);
    // The alias slot is positional, so std::nullopt fills it when arguments follow but there is no
    // alias. Example: field series(id: $id) without an alias gives field(QStringLiteral("series"),
    // <type>, std::nullopt, api::Arguments {{QStringLiteral("id"),
    // api::ArgumentValue::variable(QStringLiteral("id"))}}).
    if (field.alias || !field.arguments.empty())
        text += ", " + (field.alias ? literal(*field.alias) : std::string("std::nullopt"));
    if (!field.arguments.empty()) {
        std::string arguments;
        for (const ast::Argument& argument : field.arguments)
            arguments += (arguments.empty() ? "" : ", ") + std::string("{") + literal(argument.name) + ", "
                + argumentValue(argument.value) + "}";
        text += ", api::Arguments {" + arguments + "}";
    }
    return text + ")";
}

} // namespace

void writeFieldListEntries(CodeWriter& writer, const std::vector<EntryModel>& entries)
{
    for (const EntryModel& entry : entries) {
        switch (entry.kind) {
        case EntryModel::Kind::field:
            if (entry.field->condition) {
                const Condition& condition = *entry.field->condition;
                // The entry names the variable that decides the condition at run time. Any kind
                // other than skip is written as include.
                writer.line("api::Selection::includeCondition(" + literal(condition.variable)
                    + ", api::ConditionKind::" + (condition.kind == ConditionKind::skip ? "skip" : "include")
                    + ", {");
                writer.indent();
                writer.line(fieldSelection(*entry.field) + ",");
                writer.dedent();
                writer.line("}),");
            } else {
                writer.line(fieldSelection(*entry.field) + ",");
            }
            break;
        case EntryModel::Kind::fragmentSpread:
            writer.line("api::Selection::fragmentSpread(" + literal(entry.fragmentName) + ", &graphql::"
                + entry.fragmentName + "::possibleTypes, &graphql::" + entry.fragmentName + "::fieldList),");
            break;
        case EntryModel::Kind::typeCase:
            writer.line("api::Selection::typeCase(");
            writer.indent();
            writer.line("{");
            writer.indent();
            // The first brace list pairs each variant's type name with the field list of its own
            // set. The second brace list holds the default entries.
            for (const SetModel* variant : entry.variants)
                writer.line(
                    "{" + literal(variant->type->name) + ", " + variant->qualifiedName + "::fieldList()},");
            writer.dedent();
            writer.line("},");
            writer.line("{");
            writer.indent();
            writeFieldListEntries(writer, entry.defaultEntries);
            writer.dedent();
            writer.line("}),");
            writer.dedent();
            break;
        }
    }
}

} // namespace tarnvik::codegen
