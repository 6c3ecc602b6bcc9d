/*
 * Writes C++ declarations and definitions for the selection-set classes in a SetModel tree. Each
 * set becomes a class derived from api::SelectionSet, with nested classes for child sets and
 * inline-fragment views, and a Fragments class when named fragments are spread. Each class gets
 * static possibleTypes and fieldList, constructors and factories, and a getter and setter per
 * accessor field. Declaration nests the child classes inside the parent. Definition emits each
 * nested set's members before its parent's, depth first. usesSchemaTypes lets a caller ask whether
 * any set in a tree needs the schema's enums or input objects.
 */
#include "tools/GraphQLGenerator/SelectionSetEmitter.h"

#include "tools/GraphQLGenerator/CppTypes.h"
#include "tools/GraphQLGenerator/FieldListEmitter.h"
#include "tools/GraphQLGenerator/MapKeys.h"
#include "tools/GraphQLGenerator/Naming.h"

namespace tarnvik::codegen {

namespace {

// Prefixes the quoted literal with u, so "id" becomes u"id" for the UTF-16 key arguments of
// writeField and withTypename.
std::string key(const std::string& responseKey)
{
    return "u" + cppStringLiteral(responseKey);
}

// Each kind of field has its own routine in api::SelectionSet, so that a getter compiles to one call with
// the getter's `key`.
std::string getterExpression(const FieldModel& field, const AccessorType& type)
{
    // The call passes `key`, the function-local static that each generated getter declares. Lists
    // are checked first, on the type with its outer non-null removed, so a list of objects uses
    // readField rather than readObject. For example, a non-null object field whose valueType is
    // Viewer gives "Viewer(readObject(key))", and an optional one gives
    // "readOptionalSet<Viewer>(key)". Float, ID, String and custom scalars all fall through to
    // readText.
    const std::string entry = "(key)";
    if (field.type.nullable().kind == ast::TypeRef::Kind::list)
        return (type.optional ? "readOptionalField<" : "readField<") + type.valueType + ">" + entry;
    const TypeDefinition& named = *field.namedType;
    if (named.isComposite())
        return type.optional ? "readOptionalSet<" + type.valueType + ">" + entry
                             : type.valueType + "(readObject" + entry + ")";
    if (named.kind == TypeKind::enumeration)
        return (type.optional ? "readOptionalEnumeration<" : "readEnumeration<") + type.valueType + ">"
            + entry;
    const std::string optional = type.optional ? "Optional" : "";
    if (named.name == "Int")
        return "read" + optional + "Integer" + entry;
    if (named.name == "Boolean")
        return "read" + optional + "Boolean" + entry;
    return "read" + optional + "Text" + entry;
}

// "const T& name, ..." for initialiser parameters; integers and booleans by value.
std::string parameterList(const std::vector<ParameterModel>& parameters)
{
    // No parameters give an empty string, hence "()". For example, parameters id (a QString, not
    // by value) and count (an int, by value) give "const QString& id, int count". Keys go through
    // cppIdentifier, so __typename becomes typename_.
    std::string text;
    for (const ParameterModel& parameter : parameters) {
        if (!text.empty())
            text += ", ";
        text += (parameter.passByValue ? parameter.cppType : "const " + parameter.cppType + "&") + " "
            + cppIdentifier(parameter.key);
    }
    return text;
}

std::string fragmentType(const FragmentAccessorModel& fragment)
{
    // Fragment classes are named by the fragment name in namespace graphql, wrapped in
    // std::optional when the model marks the fragment optional.
    const std::string type = "graphql::" + fragment.fragmentName;
    return fragment.optional ? "std::optional<" + type + ">" : type;
}

void declareInitialisers(CodeWriter& writer, const SetModel& set)
{
    writer.line("explicit " + set.className + "(api::ResponseMap responseMap);");
    if (set.memberwiseInitialiser) {
        const auto& parameters = set.memberwiseInitialiser->parameters;
        // A memberwise constructor with one parameter is marked explicit, so the parameter type
        // cannot convert to the set implicitly.
        writer.line(std::string(parameters.size() == 1 ? "explicit " : "") + set.className + "("
            + parameterList(parameters) + ");");
    }
    // One static factory per InitialiserModel, named make followed by its typeName.
    for (const InitialiserModel& factory : set.factories)
        writer.line("static " + set.qualifiedName + " make" + factory.typeName + "("
            + parameterList(factory.parameters) + ");");
}

void declareFragments(CodeWriter& writer, const SetModel& set)
{
    // Declares a getter named by lowerFirst of the fragment name and a setter named set plus the
    // fragment name.
    writer.line("class Fragments : public api::FragmentView {");
    writer.line("public:");
    writer.indent();
    writer.line("explicit Fragments(api::ResponseMap responseMap);");
    writer.line();
    for (const FragmentAccessorModel& fragment : set.fragments) {
        writer.line(fragmentType(fragment) + " " + lowerFirst(fragment.fragmentName) + "() const;");
        writer.line("void set" + fragment.fragmentName + "(const " + fragmentType(fragment) + "& fragment);");
    }
    writer.dedent();
    writer.line("};");
}

void defineFragments(CodeWriter& writer, const SetModel& set)
{
    const std::string name = set.qualifiedName + "::Fragments";
    writer.line();
    writer.line(name + "::Fragments(api::ResponseMap responseMap)");
    writer.line("    : api::FragmentView(std::move(responseMap))");
    writer.line("{");
    writer.line("}");
    for (const FragmentAccessorModel& fragment : set.fragments) {
        const std::string type = fragmentType(fragment);
        const std::string fragmentClass = "graphql::" + fragment.fragmentName;
        writer.line();
        writer.line(type + " " + name + "::" + lowerFirst(fragment.fragmentName) + "() const");
        writer.line("{");
        // A required fragment is read with fragment<> and an optional one with optionalFragment<>.
        writer.line(std::string("    return ") + (fragment.optional ? "optionalFragment<" : "fragment<")
            + fragmentClass + ">();");
        writer.line("}");
        writer.line();
        writer.line("void " + name + "::set" + fragment.fragmentName + "(const " + type + "& fragment)");
        writer.line("{");
        // A required fragment merges its response map, while an optional one passes the optional
        // itself to mergeOptionalFragment.
        writer.line(fragment.optional ? "    mergeOptionalFragment(fragment);"
                                      : "    mergeFragment(fragment.responseMap());");
        writer.line("}");
    }
}

} // namespace

// Recurses through own fields, the parameters of the memberwise initialiser and every factory,
// then child sets and views, and returns true at the first schema type it finds.
bool usesSchemaTypes(const SetModel& set)
{
    for (const auto& field : set.ownFields) {
        if (isSchemaType(field->namedType))
            return true;
    }
    std::vector<const InitialiserModel*> initialisers;
    if (set.memberwiseInitialiser)
        initialisers.push_back(&*set.memberwiseInitialiser);
    for (const InitialiserModel& factory : set.factories)
        initialisers.push_back(&factory);
    for (const InitialiserModel* initialiser : initialisers) {
        for (const ParameterModel& parameter : initialiser->parameters) {
            if (isSchemaType(parameter.namedType))
                return true;
        }
    }
    for (const auto& child : set.children) {
        if (usesSchemaTypes(*child))
            return true;
    }
    for (const auto& view : set.views) {
        if (usesSchemaTypes(*view))
            return true;
    }
    return false;
}

void declareSelectionSet(CodeWriter& writer, const SetModel& set)
{
    writer.line("class " + set.className + " : public api::SelectionSet {");
    writer.line("public:");
    writer.indent();
    // Nested classes are declared before the members, so the accessor signatures below can name
    // them.
    for (const auto& child : set.children) {
        declareSelectionSet(writer, *child);
        writer.line();
    }
    for (const auto& view : set.views) {
        declareSelectionSet(writer, *view);
        writer.line();
    }
    if (!set.fragments.empty()) {
        declareFragments(writer, set);
        writer.line();
    }
    // Only fragment sets carry definition(); its body is written in defineSelectionSet.
    if (set.kind == SetModel::Kind::fragment)
        writer.line("static QString definition();");
    writer.line("static const QStringList& possibleTypes();");
    writer.line("static api::FieldList fieldList();");
    writer.line();
    declareInitialisers(writer, set);
    // The blank line is written only when an accessor, fragment or view declaration follows.
    if (!set.accessors.empty() || !set.fragments.empty() || !set.views.empty())
        writer.line();
    for (const FieldModel* field : set.accessors) {
        const std::string type = accessorType(*field).spelled();
        writer.line(type + " " + cppIdentifier(field->responseKey) + "() const;");
        writer.line("void " + setterName(field->responseKey) + "(const " + type + "& value);");
    }
    if (!set.fragments.empty()) {
        writer.line(set.qualifiedName + "::Fragments fragments() const;");
        writer.line("void setFragments(const " + set.qualifiedName + "::Fragments& fragments);");
    }
    for (const auto& view : set.views) {
        const std::string type = "std::optional<" + view->qualifiedName + ">";
        writer.line(type + " " + lowerFirst(view->className) + "() const;");
        writer.line("void set" + view->className + "(const " + type + "& view);");
    }
    writer.dedent();
    writer.line("};");
}

void defineSelectionSet(
    CodeWriter& writer, const SetModel& set, const Model& model, const std::string& fragmentDefinition)
{
    // Nested sets are defined before this set. The same fragmentDefinition is passed to every one
    // of them, but it is only written for a set whose kind is fragment.
    for (const auto& child : set.children)
        defineSelectionSet(writer, *child, model, fragmentDefinition);
    for (const auto& view : set.views)
        defineSelectionSet(writer, *view, model, fragmentDefinition);
    if (!set.fragments.empty())
        defineFragments(writer, set);

    const std::string& name = set.qualifiedName;
    if (set.kind == SetModel::Kind::fragment) {
        writer.line();
        writer.line("QString " + name + "::definition()");
        writer.line("{");
        writer.line("    return QStringLiteral(" + cppStringLiteral(fragmentDefinition) + ");");
        writer.line("}");
    }
    writer.line();
    writer.line("const QStringList& " + name + "::possibleTypes()");
    writer.line("{");
    std::string types;
    // Names are joined with commas. An empty possibleTypes list gives "{}", and the static list in
    // the generated code is built on its first call.
    for (const std::string& type : set.possibleTypes)
        types += (types.empty() ? "" : ", ") + std::string("QStringLiteral(") + cppStringLiteral(type) + ")";
    writer.line("    static const QStringList types {" + types + "};");
    writer.line("    return types;");
    writer.line("}");
    writer.line();
    writer.line("api::FieldList " + name + "::fieldList()");
    writer.line("{");
    writer.indent();
    writer.line("return {");
    writer.indent();
    writeFieldListEntries(writer, set.fieldList);
    writer.dedent();
    writer.line("};");
    writer.dedent();
    writer.line("}");
    writer.line();
    writer.line(name + "::" + set.className + "(api::ResponseMap responseMap)");
    writer.line("    : api::SelectionSet(std::move(responseMap))");
    writer.line("{");
    writer.line("}");
    if (set.memberwiseInitialiser) {
        const InitialiserModel& initialiser = *set.memberwiseInitialiser;
        writer.line();
        writer.line(name + "::" + set.className + "(" + parameterList(initialiser.parameters) + ")");
        // The memberwise constructor starts from a response map holding only the typename, then
        // writes each parameter in parameter order.
        writer.line(
            "    : api::SelectionSet(api::ResponseMap::withTypename(" + key(initialiser.typeName) + "))");
        writer.line("{");
        for (const ParameterModel& parameter : initialiser.parameters)
            writer.line("    writeField(" + key(parameter.key) + ", " + cppIdentifier(parameter.key) + ");");
        writer.line("}");
    }
    for (const InitialiserModel& factory : set.factories) {
        writer.line();
        writer.line(
            name + " " + name + "::make" + factory.typeName + "(" + parameterList(factory.parameters) + ")");
        writer.line("{");
        // Each factory builds a local set from the typename map, writes its parameters into it and
        // returns it.
        writer.line(
            "    " + name + " selectionSet(api::ResponseMap::withTypename(" + key(factory.typeName) + "));");
        for (const ParameterModel& parameter : factory.parameters)
            writer.line("    selectionSet.writeField(" + key(parameter.key) + ", "
                + cppIdentifier(parameter.key) + ");");
        writer.line("    return selectionSet;");
        writer.line("}");
    }
    // The expected map keys are computed once per set. expectedPosition then gives each getter's
    // static key the position where that key is expected.
    const std::vector<std::string> mapKeys = expectedMapKeys(set, model);
    for (const FieldModel* field : set.accessors) {
        const AccessorType type = accessorType(*field);
        writer.line();
        // The getter's return type comes from accessorType, the same as the declaration, and the
        // setter takes that same type by const reference.
        writer.line(type.spelled() + " " + name + "::" + cppIdentifier(field->responseKey) + "() const");
        writer.line("{");
        // Made once: the key keeps its text as CBOR for the comparison at its position.
        writer.line("    static const api::ResponseKey key(" + cppStringLiteral(field->responseKey) + ", "
            + std::to_string(expectedPosition(mapKeys, field->responseKey)) + ");");
        writer.line("    return " + getterExpression(*field, type) + ";");
        writer.line("}");
        writer.line();
        writer.line(
            "void " + name + "::" + setterName(field->responseKey) + "(const " + type.spelled() + "& value)");
        writer.line("{");
        writer.line("    writeField(" + key(field->responseKey) + ", value);");
        writer.line("}");
    }
    if (!set.fragments.empty()) {
        writer.line();
        writer.line(name + "::Fragments " + name + "::fragments() const");
        writer.line("{");
        // The Fragments view wraps the same response map, and setFragments merges that map back
        // into this set's map.
        writer.line("    return Fragments(responseMap());");
        writer.line("}");
        writer.line();
        writer.line("void " + name + "::setFragments(const " + name + "::Fragments& fragments)");
        writer.line("{");
        writer.line("    mergeResponseMap(fragments.responseMap());");
        writer.line("}");
    }
    for (const auto& view : set.views) {
        const std::string type = "std::optional<" + view->qualifiedName + ">";
        writer.line();
        writer.line(type + " " + name + "::" + lowerFirst(view->className) + "() const");
        writer.line("{");
        // A view getter returns inlineFragment of the view type, and its setter passes the
        // optional view to replaceWithInlineFragment.
        writer.line("    return inlineFragment<" + view->qualifiedName + ">();");
        writer.line("}");
        writer.line();
        writer.line("void " + name + "::set" + view->className + "(const " + type + "& view)");
        writer.line("{");
        writer.line("    replaceWithInlineFragment(view);");
        writer.line("}");
    }
}

} // namespace tarnvik::codegen
