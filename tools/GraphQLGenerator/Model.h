#pragma once

#include "tools/GraphQLGenerator/Ast.h"
#include "tools/GraphQLGenerator/Schema.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnvik::codegen {

// What the emitters write: every operation and fragment resolved against the schema, down to the
// selection sets with their field lists, accessors and initialisers.

enum class ConditionKind { include = 1, skip };

// An @include or @skip directive on a field.
struct Condition {
    std::string variable;
    ConditionKind kind = ConditionKind::include;
};

struct SetModel;

// One field as the document selects it.
struct FieldModel {
    std::string responseKey;
    std::string name;
    std::optional<std::string> alias;
    std::vector<ast::Argument> arguments;
    ast::TypeRef type;
    const TypeDefinition* namedType = nullptr;
    std::optional<Condition> condition;
    // The nested selection set of a field of a composite type.
    const SetModel* set = nullptr;
    SourceLocation location;
};

// One entry of a field list, in the shape the runtime's Selection takes. A field with a condition is
// written as an include condition around the field.
struct EntryModel {
    enum class Kind { field = 1, fragmentSpread, typeCase };

    Kind kind = Kind::field;
    const FieldModel* field = nullptr;
    std::string fragmentName;
    std::vector<const SetModel*> variants; // type case: the As<Type> views, in document order
    std::vector<EntryModel> defaultEntries; // type case
};

struct FragmentAccessorModel {
    std::string fragmentName;
    // The fragment applies only to some of the set's possible types, so the accessor yields none for the
    // rest.
    bool optional = false;
};

struct ParameterModel {
    std::string key;
    std::string cppType;
    const TypeDefinition* namedType = nullptr;
    bool passByValue = false; // booleans and integers
};

// A memberwise initialiser or a make<Type> factory: the map it makes holds "__typename" and one entry
// per parameter.
struct InitialiserModel {
    std::string typeName;
    std::vector<ParameterModel> parameters;
};

struct SetModel {
    enum class Kind { root = 1, field, view, fragment };

    Kind kind = Kind::field;
    std::string className;
    // From the namespace of the generated types: "graphql::CreateBlobMutation::Data::Error".
    std::string qualifiedName;
    const TypeDefinition* type = nullptr;
    std::vector<std::string> possibleTypes;
    std::vector<std::unique_ptr<FieldModel>> ownFields;
    std::vector<std::unique_ptr<SetModel>> children; // nested sets of the own fields, in document order
    std::vector<std::unique_ptr<SetModel>> views;
    std::vector<EntryModel> fieldList;
    std::vector<const FieldModel*> accessors; // one per response key, __typename left to the base class
    std::vector<FragmentAccessorModel> fragments;
    std::optional<InitialiserModel> memberwiseInitialiser;
    std::vector<InitialiserModel> factories;

    bool isAbstract() const { return possibleTypes.size() > 1; }
};

struct VariableModel {
    std::string name;
    ast::TypeRef type;
    const TypeDefinition* namedType = nullptr;
    // A variable with a default value is held as optional and left out of the map when none, so that the
    // service applies the default.
    bool hasDefault = false;
};

// One .graphql file: an operation or a fragment.
struct DocumentModel {
    enum class Kind { query = 1, mutation, fragment };

    Kind kind = Kind::query;
    std::string className;
    std::string name;
    std::string category; // the folder the file lies in, also the generated files' folder
    std::string sourceFile;
    std::string definitionText;
    std::vector<VariableModel> variables;
    std::unique_ptr<SetModel> set; // Data, or the fragment structure
    std::vector<std::string> appendedFragments; // operations: the request document's fragments, in order
    std::vector<std::string> spreadFragments; // the fragments its own text spreads (headers to include)
};

struct Model {
    const Schema* schema = nullptr;
    std::vector<DocumentModel> documents;
    std::vector<const TypeDefinition*> enums;
    std::vector<const TypeDefinition*> inputObjects;

    const DocumentModel* fragment(const std::string& name) const;
};

} // namespace tarnvik::codegen
