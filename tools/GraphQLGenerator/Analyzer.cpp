/*
 * Checks a set of GraphQL documents, one operation or fragment per file, against a schema and
 * builds the Model the generator works from. run() keeps a fixed order: parse every file, register
 * the fragments with their type and possible types, reject unknown or cyclic spreads, analyze each
 * document, collect the input objects its variables use, and finally reject class names the schema
 * already has. Any violation throws GeneratorError with a location and ends the whole run.
 * m_definitions stays index-aligned with m_documents, and FragmentInfo points into it.
 */
#include "tools/GraphQLGenerator/Analyzer.h"

#include "tools/GraphQLGenerator/CppTypes.h"
#include "tools/GraphQLGenerator/DocumentParser.h"
#include "tools/GraphQLGenerator/InputValueChecker.h"
#include "tools/GraphQLGenerator/NameLists.h"
#include "tools/GraphQLGenerator/Naming.h"
#include "tools/GraphQLGenerator/SetBuilder.h"

#include <algorithm>
#include <map>
#include <set>

namespace tarnvik::codegen {

namespace {

// Member names that generated operation classes already have. A variable whose C++ identifier
// matches one is refused; "Data" is also the name of the root set's class.
const std::set<std::string> reservedOperationMembers {"operationType", "definition", "operationName",
    "requestDocument", "variables", "debugDescription", "persistedQueryIdentifier", "requestBody",
    "assembleDocument", "Data"};

class Analyzer {
public:
    Analyzer(const Schema& schema, const std::vector<SourceDocument>& documents)
        : m_schema(schema), m_documents(documents), m_checker(schema)
    {
    }

    Model run()
    {
        // Every fragment is registered and its spreads are checked before any document is
        // analyzed, since analysis looks fragments up by name in m_fragments.
        parseAll();
        registerFragments();
        for (const auto& [name, info] : m_fragments)
            requireNoCycle(name, {});

        Model model;
        // Points at the caller's schema, so the Model is usable only while that schema lives.
        model.schema = &m_schema;
        // The same index walks the sources and their parsed definitions.
        for (std::size_t i = 0; i < m_documents.size(); ++i)
            model.documents.push_back(analyzeDocument(m_documents[i], m_definitions[i]));
        model.enums = m_schema.declaredTypes(TypeKind::enumeration);
        for (const DocumentModel& document : model.documents) {
            // Only variable types become input objects; addInputObject skips other kinds and types
            // already added.
            for (const VariableModel& variable : document.variables)
                addInputObject(model, *variable.namedType);
        }
        // The schema types share the namespace of the operations and fragments.
        for (const DocumentModel& document : model.documents) {
            const TypeDefinition* type = m_schema.find(document.className);
            // Drops the last five characters, the length of "Cases". A document class SortCases is
            // refused when the schema has an enum Sort.
            const TypeDefinition* cases =
                m_schema.find(document.className.substr(0, document.className.size() - 5));
            const bool casesClash =
                document.className.ends_with("Cases") && cases && cases->kind == TypeKind::enumeration;
            if ((type && isSchemaType(type)) || casesClash)
                throw GeneratorError({document.sourceFile, 1, 1},
                    "the class name " + document.className + " is taken by a type of the schema");
        }
        return model;
    }

private:
    void parseAll()
    {
        for (const SourceDocument& document : m_documents) {
            std::vector<ast::Definition> definitions = parseDocument(document.text, document.path);
            // No definition to point at, hence the 0, 0 location.
            if (definitions.empty())
                throw GeneratorError({document.path, 0, 0}, "the file holds no operation or fragment");
            // The error points at the second definition.
            if (definitions.size() > 1)
                throw GeneratorError(
                    definitions[1].location, "a file holds exactly one operation or fragment");
            m_definitions.push_back(std::move(definitions.front()));
        }
    }

    void registerFragments()
    {
        for (std::size_t i = 0; i < m_documents.size(); ++i) {
            const ast::Definition& definition = m_definitions[i];
            if (definition.kind != ast::Definition::Kind::fragment)
                continue;
            if (m_fragments.count(definition.name))
                throw GeneratorError(definition.location, "a second fragment named " + definition.name);
            const TypeDefinition* type = m_schema.find(definition.typeCondition);
            if (!type)
                throw GeneratorError(definition.location, "unknown type " + definition.typeCondition);
            if (!type->isComposite())
                throw GeneratorError(definition.location,
                    definition.typeCondition + " is not an object, interface or union type");
            // Stores a pointer into m_definitions, which parseAll has finished filling and which
            // stays unchanged afterwards.
            m_fragments[definition.name] = {&definition, type, m_schema.possibleTypes(*type)};
        }
    }

    // Collects spreads at any depth through fields and inline fragments, but never follows a
    // spread into the fragment it names.
    static void spreadsOf(const ast::SelectionList& selections, std::vector<const ast::Selection*>& spreads)
    {
        for (const ast::Selection& selection : selections) {
            if (selection.kind == ast::Selection::Kind::fragmentSpread)
                spreads.push_back(&selection);
            else
                spreadsOf(selection.selections, spreads);
        }
    }

    // path is taken by value, so each branch sees only its own chain. A spreads B and B spreads A
    // throws with "A → B → A".
    void requireNoCycle(const std::string& name, std::vector<std::string> path) const
    {
        path.push_back(name);
        std::vector<const ast::Selection*> spreads;
        spreadsOf(m_fragments.at(name).definition->selections, spreads);
        for (const ast::Selection* spread : spreads) {
            // Unknown names in spreads inside fragments are caught here, before any document is
            // analyzed.
            if (!m_fragments.count(spread->name))
                throw GeneratorError(spread->location, "unknown fragment " + spread->name);
            if (contains(path, spread->name)) {
                std::string cycle;
                for (const std::string& step : path)
                    cycle += step + " → ";
                throw GeneratorError(
                    spread->location, "the fragments spread each other in a cycle: " + cycle + spread->name);
            }
            requireNoCycle(spread->name, path);
        }
    }

    // Depth first in document order: each fragment at its first spread, followed at once by its own.
    void appendFragments(const ast::SelectionList& selections, std::vector<std::string>& order) const
    {
        // For an operation that spreads A then B, where A spreads C, the order is A, C, B.
        for (const ast::Selection& selection : selections) {
            if (selection.kind != ast::Selection::Kind::fragmentSpread) {
                appendFragments(selection.selections, order);
            } else if (!contains(order, selection.name)) {
                order.push_back(selection.name);
                appendFragments(m_fragments.at(selection.name).definition->selections, order);
            }
        }
    }

    DocumentModel analyzeDocument(const SourceDocument& source, const ast::Definition& definition)
    {
        DocumentModel document;
        document.name = definition.name;
        document.category = source.category;
        document.sourceFile = source.path;
        document.definitionText = definition.text;
        switch (definition.kind) {
        case ast::Definition::Kind::query:
            document.kind = DocumentModel::Kind::query;
            // A query named Viewer becomes ViewerQuery and must sit in ViewerQuery.graphql.
            document.className = definition.name + "Query";
            break;
        case ast::Definition::Kind::mutation:
            document.kind = DocumentModel::Kind::mutation;
            document.className = definition.name + "Mutation";
            break;
        case ast::Definition::Kind::fragment:
            document.kind = DocumentModel::Kind::fragment;
            document.className = definition.name;
            break;
        case ast::Definition::Kind::subscription:
            throw GeneratorError(definition.location, "subscriptions are not supported");
        }
        if (source.stem != document.className)
            throw GeneratorError(definition.location,
                "the file of " + document.className + " must be named " + document.className + ".graphql");
        // The class name must be unique across all documents, whatever their kind.
        if (!m_classNames.insert(document.className).second)
            throw GeneratorError(
                definition.location, "a second definition gives the class name " + document.className);
        if (!definition.directives.empty())
            throw GeneratorError(
                definition.directives.front().location, "directives on definitions are not supported");

        // buildSelectionSet reaches this scope through the context; the names it marks in
        // scope.used are checked after the set is built.
        VariableScope scope;
        for (const ast::VariableDefinition& variable : definition.variables) {
            const TypeDefinition* type = m_schema.find(variable.type.namedType());
            if (!type)
                throw GeneratorError(variable.location, "unknown type " + variable.type.namedType());
            if (!type->isInput())
                throw GeneratorError(variable.location,
                    "the variable $" + variable.name + " needs an input type, not " + type->name);
            if (variable.defaultValue)
                m_checker.check(*variable.defaultValue, variable.type, nullptr, false,
                    "the default of $" + variable.name);
            // The generated C++ identifier is compared, not the GraphQL name.
            if (reservedOperationMembers.count(cppIdentifier(variable.name)))
                throw GeneratorError(variable.location,
                    "the variable name $" + variable.name + " is reserved by the generated code");
            scope.definitions[variable.name] = &variable;
            document.variables.push_back(
                {variable.name, variable.type, type, variable.defaultValue.has_value()});
            // The result is not used; the call stands for the check it makes at the variable's
            // location.
            leafCppType(*type, nullptr, TypeUsage::input, variable.location);
        }

        const SetContext context {m_schema, m_fragments, m_checker,
            document.kind == DocumentModel::Kind::fragment ? nullptr : &scope};
        if (document.kind == DocumentModel::Kind::fragment) {
            const FragmentInfo& info = m_fragments.at(definition.name);
            document.set = buildSelectionSet(context, SetModel::Kind::fragment, document.className,
                "graphql::" + document.className, *info.type, definition.selections, definition.location);
        } else {
            const TypeDefinition* root = m_schema.rootType(definition.kind);
            if (!root)
                throw GeneratorError(definition.location, "the schema has no root type for this operation");
            // An operation's set becomes the nested class Data, built on the schema's root type
            // for its kind.
            document.set = buildSelectionSet(context, SetModel::Kind::root, "Data",
                "graphql::" + document.className + "::Data", *root, definition.selections,
                definition.location);
            // Only operations list appended fragments, each needed fragment once, transitively.
            appendFragments(definition.selections, document.appendedFragments);
        }
        // Runs after the set is built, when scope.used is complete.
        for (const ast::VariableDefinition& variable : definition.variables) {
            if (!scope.used.count(variable.name))
                throw GeneratorError(
                    variable.location, "the variable $" + variable.name + " is declared but never used");
        }
        std::vector<const ast::Selection*> spreads;
        spreadsOf(definition.selections, spreads);
        // Unlike appendedFragments, this lists only the definition's own direct spreads, once each
        // in first-seen order, and fragments get it too.
        for (const ast::Selection* spread : spreads) {
            if (!contains(document.spreadFragments, spread->name))
                document.spreadFragments.push_back(spread->name);
        }
        return document;
    }

    void addInputObject(Model& model, const TypeDefinition& type) const
    {
        if (type.kind != TypeKind::inputObject)
            return;
        // Compared by pointer, so each schema type is added once.
        if (std::find(model.inputObjects.begin(), model.inputObjects.end(), &type)
            != model.inputObjects.end())
            return;
        for (const InputValueDefinition& field : type.inputFields) {
            // Nested input objects are refused, so no recursion into fields is needed.
            if (m_schema.type(field.type.namedType()).kind == TypeKind::inputObject)
                throw GeneratorError(
                    field.location, "input objects inside input objects are not supported as variables");
            leafCppType(m_schema.type(field.type.namedType()), nullptr, TypeUsage::input, field.location);
        }
        model.inputObjects.push_back(&type);
    }

    const Schema& m_schema;
    // References only: the schema and documents must outlive the Analyzer, which lives for one
    // analyze() call.
    const std::vector<SourceDocument>& m_documents;
    InputValueChecker m_checker;
    std::vector<ast::Definition> m_definitions;
    std::map<std::string, FragmentInfo> m_fragments;
    std::set<std::string> m_classNames;
};

} // namespace

// A linear search over the documents; null when no fragment has the name.
const DocumentModel* Model::fragment(const std::string& name) const
{
    for (const DocumentModel& document : documents) {
        if (document.kind == DocumentModel::Kind::fragment && document.name == name)
            return &document;
    }
    return nullptr;
}

Model analyze(const Schema& schema, const std::vector<SourceDocument>& documents)
{
    return Analyzer(schema, documents).run();
}

} // namespace tarnvik::codegen
