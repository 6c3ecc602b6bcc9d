/*
 * Keeps the schema's types in a map keyed by name, plus a list of declared names in the order they
 * were added. Lookups go by name, while validation, interface implementers and declaredTypes
 * follow declaration order. The constructor seeds five built-in scalars that are never put in the
 * order list, so they can be found but are never validated or listed. add rejects a repeated name,
 * setRootType replaces the default "Query" and "Mutation" root names, and validate, run once every
 * type is added, throws a GeneratorError at the first reference that is unknown or of the wrong
 * kind.
 */
#include "tools/GraphQLGenerator/Schema.h"

#include <algorithm>

namespace tarnvik::codegen {

namespace {

// Gives the wording, with its article, for the "not an input type" message. The return after the
// switch covers a value outside the enum, for which no case matches.
const char* describe(TypeKind kind)
{
    switch (kind) {
    case TypeKind::scalar:
        return "a scalar";
    case TypeKind::object:
        return "an object type";
    case TypeKind::interface:
        return "an interface";
    case TypeKind::unionType:
        return "a union";
    case TypeKind::enumeration:
        return "an enum";
    case TypeKind::inputObject:
        return "an input object";
    }
    return "";
}

} // namespace

// Linear search by name that returns a pointer into arguments, or null when no argument has that
// name. If two arguments share a name, the first one wins.
const InputValueDefinition* FieldDefinition::argument(const std::string& argumentName) const
{
    const auto found = std::find_if(
        arguments.begin(), arguments.end(), [&](const auto& a) { return a.name == argumentName; });
    return found == arguments.end() ? nullptr : &*found;
}

// Object, interface and union are exactly the kinds that isInput rejects, so each of the six kinds
// is either composite or input, never both.
bool TypeDefinition::isComposite() const
{
    return kind == TypeKind::object || kind == TypeKind::interface || kind == TypeKind::unionType;
}

bool TypeDefinition::isInput() const
{
    return kind == TypeKind::scalar || kind == TypeKind::enumeration || kind == TypeKind::inputObject;
}

// Used by validate to find an implementing type's copy of an interface field, and by the parser to
// reject a field name that appears twice.
const FieldDefinition* TypeDefinition::field(const std::string& fieldName) const
{
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == fieldName; });
    return found == fields.end() ? nullptr : &*found;
}

// Linear search like field, over input fields; the parser uses it to reject a repeated input field
// name.
const InputValueDefinition* TypeDefinition::inputField(const std::string& fieldName) const
{
    const auto found = std::find_if(
        inputFields.begin(), inputFields.end(), [&](const auto& f) { return f.name == fieldName; });
    return found == inputFields.end() ? nullptr : &*found;
}

// The built-ins get builtIn and no location, and go into m_types but not m_order. So add reports
// "(it is built in)" when a schema redefines one, and validate and declaredTypes never visit them.
Schema::Schema()
{
    for (const char* name : {"String", "Int", "Float", "Boolean", "ID"}) {
        TypeDefinition scalar;
        scalar.name = name;
        scalar.kind = TypeKind::scalar;
        scalar.builtIn = true;
        m_types.emplace(scalar.name, std::move(scalar));
    }
}

void Schema::add(TypeDefinition type)
{
    // The duplicate check runs before anything is stored, so an add that throws leaves the schema
    // unchanged.
    if (const TypeDefinition* existing = find(type.name)) {
        throw GeneratorError(type.location,
            "the type " + type.name + " is defined twice"
                + (existing->builtIn ? " (it is built in)"
                                     : " (first at " + existing->location.text() + ")"));
    }
    m_order.push_back(type.name);
    // The key is copied out first so that it does not refer into the object being moved into the
    // map.
    const std::string name = type.name;
    m_types.emplace(name, std::move(type));
}

// Any other operation kind, subscription included, is ignored, so only the query and mutation root
// names can change.
void Schema::setRootType(ast::Definition::Kind operation, std::string typeName)
{
    if (operation == ast::Definition::Kind::query)
        m_queryType = std::move(typeName);
    else if (operation == ast::Definition::Kind::mutation)
        m_mutationType = std::move(typeName);
}

void Schema::validate() const
{
    // For input positions, a scalar, enum or input object is accepted. For output positions, only
    // an input object is refused, so scalars, enums and all three composite kinds pass. For
    // example, a field `owner: UserInput` where UserInput is an input object fails with "UserInput
    // is an input object, not an output type".
    auto requireType = [&](const ast::TypeRef& ref, const SourceLocation& location, bool input) {
        const TypeDefinition* named = find(ref.namedType());
        if (!named)
            throw GeneratorError(location, "unknown type " + ref.namedType());
        if (input && !named->isInput())
            throw GeneratorError(
                location, ref.namedType() + " is " + describe(named->kind) + ", not an input type");
        if (!input && named->kind == TypeKind::inputObject)
            throw GeneratorError(location, ref.namedType() + " is an input object, not an output type");
    };
    for (const std::string& name : m_order) {
        const TypeDefinition& type = m_types.at(name);
        for (const FieldDefinition& field : type.fields) {
            requireType(field.type, field.location, false);
            for (const InputValueDefinition& argument : field.arguments)
                requireType(argument.type, argument.location, true);
        }
        for (const InputValueDefinition& field : type.inputFields)
            requireType(field.type, field.location, true);
        for (const std::string& interfaceName : type.interfaces) {
            const TypeDefinition* interface = find(interfaceName);
            if (!interface || interface->kind != TypeKind::interface)
                throw GeneratorError(
                    type.location, type.name + " implements " + interfaceName + ", which is no interface");
            for (const FieldDefinition& required : interface->fields) {
                const FieldDefinition* own = type.field(required.name);
                // Only the interface's fields are checked, by name and by TypeRef equality; their
                // arguments are not compared. A missing field or an unequal type reference throws
                // at the implementing type's location.
                if (!own || !(own->type == required.type))
                    throw GeneratorError(type.location,
                        type.name + " must have the field " + required.name + ": " + required.type.text()
                            + " of " + interfaceName);
            }
        }
        for (const std::string& member : type.members) {
            const TypeDefinition* memberType = find(member);
            if (!memberType || memberType->kind != TypeKind::object)
                throw GeneratorError(type.location,
                    "the union " + type.name + " has the member " + member + ", which is no object type");
        }
    }
    // A root name with no definition passes, since only a found type of the wrong kind is an
    // error. A schema without a Mutation type is accepted, and rootType then returns null.
    for (const std::string* root : {&m_queryType, &m_mutationType}) {
        const TypeDefinition* type = find(*root);
        if (type && type->kind != TypeKind::object)
            throw GeneratorError(type->location, "the root type " + *root + " must be an object type");
    }
}

// Returns a pointer into the map; std::map nodes do not move, so the pointer survives later adds.
const TypeDefinition* Schema::find(const std::string& name) const
{
    const auto found = m_types.find(name);
    return found == m_types.end() ? nullptr : &found->second;
}

// Unlike find, this throws std::out_of_range for an unknown name.
const TypeDefinition& Schema::type(const std::string& name) const
{
    return m_types.at(name);
}

const TypeDefinition* Schema::rootType(ast::Definition::Kind operation) const
{
    switch (operation) {
    case ast::Definition::Kind::query:
        return find(m_queryType);
    case ast::Definition::Kind::mutation:
        return find(m_mutationType);
    default:
        return nullptr;
    }
}

// An interface is resolved by scanning declared types for object types that list it; a union
// copies its members; any other kind gives an empty list. Sorting followed by unique also drops
// repeats, so a union declared as `= B | A | B` yields ["A", "B"].
std::vector<std::string> Schema::possibleTypes(const TypeDefinition& type) const
{
    std::vector<std::string> types;
    switch (type.kind) {
    case TypeKind::object:
        types.push_back(type.name);
        break;
    case TypeKind::interface:
        for (const std::string& name : m_order) {
            const TypeDefinition& candidate = m_types.at(name);
            if (candidate.kind == TypeKind::object
                && std::find(candidate.interfaces.begin(), candidate.interfaces.end(), type.name)
                    != candidate.interfaces.end())
                types.push_back(name);
        }
        break;
    case TypeKind::unionType:
        types = type.members;
        break;
    default:
        break;
    }
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

// Built-in scalars are never returned, because they are absent from m_order.
std::vector<const TypeDefinition*> Schema::declaredTypes(TypeKind kind) const
{
    std::vector<const TypeDefinition*> types;
    for (const std::string& name : m_order) {
        const TypeDefinition& type = m_types.at(name);
        if (type.kind == kind)
            types.push_back(&type);
    }
    return types;
}

} // namespace tarnvik::codegen
