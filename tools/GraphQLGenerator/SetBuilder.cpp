/*
 * Resolves one GraphQL selection set against the schema and the known fragments and turns it into
 * a SetModel tree, throwing GeneratorError at the first rule it breaks. build first sorts the
 * selections into the set's own items and one group per object-type inline fragment. Each field
 * item then becomes a FieldModel through makeField, which calls build again for fields that select
 * sub-fields and hangs the result under the owning set. From those items build derives the field
 * list, accessors, fragment accessors and initialisers or factories. collect and add walk fragment
 * bodies only to learn which fields an object of one concrete type carries. The schema, fragment
 * map, argument checker and variable scope are shared by the whole recursion.
 */
#include "tools/GraphQLGenerator/SetBuilder.h"

#include "tools/GraphQLGenerator/CppTypes.h"
#include "tools/GraphQLGenerator/NameLists.h"
#include "tools/GraphQLGenerator/Naming.h"

#include <algorithm>
#include <set>

namespace tarnvik::codegen {

namespace {

// Copies the name/value pairs and orders them by name, so that lists written in different orders
// compare equal: (b: 1, a: 2) and (a: 2, b: 1) both become [(a, 2), (b, 1)].
std::vector<std::pair<std::string, ast::Value>> sortedArguments(const std::vector<ast::Argument>& arguments)
{
    std::vector<std::pair<std::string, ast::Value>> sorted;
    for (const ast::Argument& argument : arguments)
        sorted.emplace_back(argument.name, argument.value);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return sorted;
}

// A selection of a set before it becomes a field or a spread, with the type it was written in.
struct Item {
    // Points into the parsed document, so the selection lists must outlive the items built from
    // them.
    const ast::Selection* selection = nullptr;
    // The type the selection was written in, used to look up its field definition; this differs
    // from the set's type when an inline fragment on a covering type was merged in place.
    const TypeDefinition* scope = nullptr;
    // Null until build or the view loop fills it through makeField, and it stays null for fragment
    // spreads; entries and initialiser use that to tell fields from spreads.
    const FieldModel* field = nullptr;
};

// The selections of the inline fragments on one concrete type of an abstract set.
struct ViewItems {
    // Always an object type, since flatten only opens views for object-type conditions.
    const TypeDefinition* type = nullptr;
    std::vector<Item> items;
};

// A field that applies to an object of one type, from the set itself or from a fragment it spreads.
struct CollectedField {
    // The response key, by which add merges repeated selections.
    std::string key;
    std::string name;
    std::vector<ast::Argument> arguments;
    // Starts as typenameType in collect and is replaced by the schema type for every field other
    // than __typename.
    ast::TypeRef type;
    const TypeDefinition* namedType = nullptr;
    // Lets initialiser spell the parameter type from the field's own accessor rather than from the
    // schema type.
    const FieldModel* own = nullptr; // null for a field that a fragment brings
    SourceLocation location;
};

// The type given to __typename, which has no definition among the schema's fields.
const ast::TypeRef typenameType = ast::TypeRef::nonNull(ast::TypeRef::named("String"));

// Names the generated classes reserve for their own members; a field or variable may not take them.
const std::set<std::string> reservedSetMembers {"responseMap", "setResponseMap", "typename_", "setTypename_",
    "possibleTypes", "fieldList", "definition", "fragments", "setFragments", "readText", "readOptionalText",
    "readInteger", "readOptionalInteger", "readBoolean", "readOptionalBoolean", "readObject",
    "readOptionalObject", "readEnumeration", "readOptionalEnumeration", "readOptionalSet", "readField",
    "readOptionalField", "writeValue", "writeField", "inlineFragment", "replaceWithInlineFragment",
    "mergeResponseMap", "readEnumerationText", "selectionSet"};

// The rules of one set, kept together: the builder recurses into the sets of the fields it meets.
class SetBuilder {
public:
    // Keeps references only, so the context's schema, fragments and checker must outlive the
    // builder.
    explicit SetBuilder(const SetContext& context)
        : m_schema(context.schema), m_fragments(context.fragments), m_checker(context.checker),
          m_scope(context.scope)
    {
    }

    // The order of steps matters: makeField must run before entries and requireTypename, which
    // read item.field, and the set's own fields are made before the views so requireFreeName sees
    // the children they create.
    std::unique_ptr<SetModel> build(SetModel::Kind kind, const std::string& className,
        const std::string& qualifiedName, const TypeDefinition& type, const ast::SelectionList& selections,
        const SourceLocation& location)
    {
        auto set = std::make_unique<SetModel>();
        set->kind = kind;
        set->className = className;
        set->qualifiedName = qualifiedName;
        set->type = &type;
        // The non-abstract branch near the end reads the first entry of this list as the type
        // name.
        set->possibleTypes = m_schema.possibleTypes(type);

        std::vector<Item> items;
        std::vector<ViewItems> views;
        // A null view means selections land in the set's own items.
        flatten(selections, type, items, views, nullptr);

        // Fields of the set itself are recorded in the set; fields inside a view are recorded in
        // that view's set below.
        for (Item& item : items) {
            if (item.selection->kind == ast::Selection::Kind::field)
                item.field = makeField(item, *set);
        }
        // Computed once and shared by every view's field list and by the type case's default
        // branch.
        const std::vector<EntryModel> defaultEntries = entries(items);
        requireTypename(*set, items, views, location);

        for (ViewItems& view : views) {
            auto viewSet = std::make_unique<SetModel>();
            viewSet->kind = SetModel::Kind::view;
            // A view on Droid gets the class AsDroid, qualified as the parent's name followed by
            // ::AsDroid.
            viewSet->className = "As" + view.type->name;
            viewSet->qualifiedName = set->qualifiedName + "::" + viewSet->className;
            viewSet->type = view.type;
            viewSet->possibleTypes = {view.type->name};
            // Checked against the set's children, made just above, and the views already pushed.
            requireFreeName(*set, viewSet->className, location);
            for (Item& item : view.items) {
                if (item.selection->kind == ast::Selection::Kind::field)
                    item.field = makeField(item, *viewSet);
            }
            // The set's items come first, so accessors keeps their fields and checks the view's
            // repeats of the same key against them.
            std::vector<Item> all = items;
            all.insert(all.end(), view.items.begin(), view.items.end());
            // The view's field list is the shared entries followed by its own.
            viewSet->fieldList = defaultEntries;
            const std::vector<EntryModel> ownEntries = entries(view.items);
            viewSet->fieldList.insert(viewSet->fieldList.end(), ownEntries.begin(), ownEntries.end());
            viewSet->accessors = accessors(all);
            viewSet->fragments = fragmentAccessors(all, viewSet->possibleTypes);
            viewSet->memberwiseInitialiser = initialiser(all, view.type->name);
            set->views.push_back(std::move(viewSet));
        }

        // Without views the set reads its entries directly; with views it gets one type-case entry
        // that picks a view by type and falls back to the shared entries for any other type.
        if (set->views.empty()) {
            set->fieldList = defaultEntries;
        } else {
            EntryModel typeCase;
            typeCase.kind = EntryModel::Kind::typeCase;
            for (const auto& view : set->views)
                typeCase.variants.push_back(view.get());
            typeCase.defaultEntries = defaultEntries;
            set->fieldList = {typeCase};
        }
        // The set's accessors come from its own items only, so fields selected inside a view are
        // reachable only through that view.
        set->accessors = accessors(items);
        set->fragments = fragmentAccessors(items, set->possibleTypes);

        if (set->isAbstract()) {
            // One factory per possible type, each from the shared items plus the items of the view
            // on that type; a type whose initialiser is empty gets no factory. With possible types
            // Human and Droid and a view on Droid, the Human factory takes only the shared fields
            // and the Droid one adds the view's.
            for (const std::string& typeName : set->possibleTypes) {
                std::vector<Item> all = items;
                for (const ViewItems& view : views) {
                    if (view.type->name == typeName)
                        all.insert(all.end(), view.items.begin(), view.items.end());
                }
                if (auto factory = initialiser(all, typeName))
                    set->factories.push_back(std::move(*factory));
            }
        } else {
            // Not abstract, so only the first possible type is considered for a single memberwise
            // initialiser.
            set->memberwiseInitialiser = initialiser(items, set->possibleTypes.front());
        }
        return set;
    }

private:
    // Gives an unknown spread in the set a GeneratorError at its location; the later passes look
    // fragments up with at().
    const FragmentInfo& fragment(const ast::Selection& spread) const
    {
        const auto found = m_fragments.find(spread.name);
        if (found == m_fragments.end())
            throw GeneratorError(spread.location, "unknown fragment " + spread.name);
        return found->second;
    }

    // Resolves an inline fragment's type condition, rejecting unknown names and types that cannot
    // carry a selection.
    const TypeDefinition& compositeType(const std::string& name, const SourceLocation& location) const
    {
        const TypeDefinition* type = m_schema.find(name);
        if (!type)
            throw GeneratorError(location, "unknown type " + name);
        if (!type->isComposite())
            throw GeneratorError(location, name + " is not an object, interface or union type");
        return *type;
    }

    // Sorts a selection list into the set's own items and its type-conditioned views. An inline fragment
    // on a type that covers every possible type of the scope adds its selections in place.
    void flatten(const ast::SelectionList& selections, const TypeDefinition& scope, std::vector<Item>& items,
        std::vector<ViewItems>& views, ViewItems* view)
    {
        // Inside a view, fields and spreads go to the view's list instead of the set's.
        std::vector<Item>& target = view ? view->items : items;
        // Computed once per call and used by every overlap check below.
        const std::vector<std::string> scopeTypes = m_schema.possibleTypes(scope);
        for (const ast::Selection& selection : selections) {
            switch (selection.kind) {
            case ast::Selection::Kind::field:
                target.push_back({&selection, &scope, nullptr});
                break;
            case ast::Selection::Kind::fragmentSpread: {
                if (!selection.directives.empty())
                    throw GeneratorError(
                        selection.location, "directives on fragment spreads are not supported");
                const FragmentInfo& spread = fragment(selection);
                // A fragment on Human spread into a selection on Droid shares no possible type
                // with it and can never match, so it is an error.
                if (!overlaps(spread.possibleTypes, scopeTypes))
                    throw GeneratorError(selection.location,
                        "the fragment " + selection.name + " on " + spread.type->name + " can never apply to "
                            + scope.name);
                // The spread stays a single item; its fields are expanded only by collect, for
                // initialisers.
                target.push_back({&selection, &scope, nullptr});
                break;
            }
            case ast::Selection::Kind::inlineFragment: {
                if (!selection.directives.empty())
                    throw GeneratorError(
                        selection.location, "directives on inline fragments are not supported");
                // An inline fragment without a type condition takes the scope, which covers
                // itself, so it is always merged in place.
                const TypeDefinition& condition = selection.typeCondition
                    ? compositeType(*selection.typeCondition, selection.location)
                    : scope;
                const std::vector<std::string> conditionTypes = m_schema.possibleTypes(condition);
                if (!overlaps(conditionTypes, scopeTypes))
                    throw GeneratorError(selection.location,
                        "an inline fragment on " + condition.name + " can never apply to " + scope.name);
                // A condition covering every type of the scope, such as an interface around an
                // object, adds its selections to the current list with the condition as their
                // scope.
                if (includesAll(conditionTypes, scopeTypes)) {
                    flatten(selection.selections, condition, items, views, view);
                } else if (!view && condition.kind == TypeKind::object) {
                    auto existing = std::find_if(
                        views.begin(), views.end(), [&](const ViewItems& v) { return v.type == &condition; });
                    if (existing == views.end()) {
                        views.push_back({&condition, {}});
                        existing = views.end() - 1;
                    }
                    // The reference stays valid through the recursive call: with a non-null view
                    // that call can only merge in place or throw, and never pushes to views.
                    ViewItems& conditionView = *existing;
                    flatten(selection.selections, condition, items, views, &conditionView);
                } else {
                    throw GeneratorError(selection.location,
                        "an inline fragment on " + condition.name + " inside " + scope.name
                            + " is not supported: only one level of inline fragments on object types is");
                }
                break;
            }
            }
        }
    }

    // A nested class name must differ from its holder's, from every child and view already made,
    // and from Fragments.
    void requireFreeName(const SetModel& owner, const std::string& name, const SourceLocation& location) const
    {
        if (name == owner.className)
            throw GeneratorError(
                location, "the nested type " + name + " would have the name of the type that holds it");
        for (const auto& child : owner.children) {
            if (child->className == name)
                throw GeneratorError(location,
                    "two selections of " + owner.qualifiedName + " give the nested type name " + name);
        }
        for (const auto& view : owner.views) {
            if (view->className == name)
                throw GeneratorError(location,
                    "two selections of " + owner.qualifiedName + " give the nested type name " + name);
        }
        if (name == "Fragments")
            throw GeneratorError(
                location, "the nested type name Fragments is reserved for the fragment view");
    }

    // Returns nothing for a selection without directives; otherwise the single @include or @skip
    // with the variable that controls it.
    std::optional<Condition> condition(const ast::Selection& selection)
    {
        std::optional<Condition> result;
        for (const ast::Directive& directive : selection.directives) {
            if (directive.name != "include" && directive.name != "skip")
                throw GeneratorError(directive.location, "unknown directive @" + directive.name);
            if (result)
                throw GeneratorError(directive.location, "a field can carry only one @include or @skip");
            // Built once and reused; it describes the directive's one argument, if: Boolean!.
            static const std::vector<InputValueDefinition> ifArgument {
                {"if", ast::TypeRef::nonNull(ast::TypeRef::named("Boolean")), std::nullopt, {}}};
            m_checker.checkArguments(
                directive.arguments, ifArgument, m_scope, "@" + directive.name, directive.location);
            const ast::Value& value = directive.arguments.front().value;
            // A literal such as @include(if: true) is rejected; only a variable may control the
            // field.
            if (value.kind != ast::Value::Kind::variable)
                throw GeneratorError(
                    value.location, "@" + directive.name + " takes a variable here, not a literal");
            // The response checker reads the condition from the variables map, which leaves out a defaulted
            // variable that is none; so the variable must always be sent.
            const ast::VariableDefinition& variable = *m_scope->definitions.at(value.text);
            if (!variable.type.isNonNull() || variable.defaultValue)
                throw GeneratorError(value.location,
                    "the variable $" + value.text + " of @" + directive.name
                        + " must be declared Boolean! without a default");
            // Keeps the variable's name and whether true means include or skip.
            result = Condition {
                value.text, directive.name == "skip" ? ConditionKind::skip : ConditionKind::include};
        }
        return result;
    }

    // Checks a field against the schema and records it in the set that owns its accessor.
    const FieldModel* makeField(const Item& item, SetModel& owner)
    {
        const ast::Selection& selection = *item.selection;
        auto field = std::make_unique<FieldModel>();
        // The alias when one is given, otherwise the field name.
        field->responseKey = selection.responseKey();
        field->name = selection.name;
        field->alias = selection.alias;
        field->arguments = selection.arguments;
        field->location = selection.location;
        field->condition = condition(selection);
        // __typename is not among the schema's fields and always has the type String!.
        if (selection.name == "__typename") {
            if (!selection.arguments.empty())
                throw GeneratorError(selection.location, "__typename takes no arguments");
            field->type = typenameType;
        } else {
            // Looked up on the scope the selection was written in, which may be an inline
            // fragment's condition rather than the set's type.
            const FieldDefinition* definition = item.scope->field(selection.name);
            if (!definition)
                throw GeneratorError(
                    selection.location, item.scope->name + " has no field \"" + selection.name + "\"");
            m_checker.checkArguments(selection.arguments, definition->arguments, m_scope,
                "the field " + item.scope->name + "." + selection.name, selection.location);
            field->type = definition->type;
        }
        // The type with list and non-null wrappers removed, so [Episode!]! gives Episode.
        field->namedType = &m_schema.type(field->type.namedType());
        // __typename is exempt because accessors and initialisers skip it.
        if (reservedSetMembers.count(cppIdentifier(field->responseKey)) && field->responseKey != "__typename")
            throw GeneratorError(selection.location,
                "the response key \"" + field->responseKey
                    + "\" is a name the generated code reserves; choose an alias");

        // Repeating a key within one set is allowed only for leaf fields with the same name,
        // arguments and type; two selections of friends { id } are rejected even when they are
        // identical.
        for (const auto& other : owner.ownFields) {
            if (other->responseKey != field->responseKey)
                continue;
            if (other->set || !selection.selections.empty())
                throw GeneratorError(selection.location,
                    "\"" + field->responseKey
                        + "\" is selected twice with sub-selections in one set; write one selection");
            requireSameField(other->name, other->arguments, other->type, *field);
        }

        if (field->namedType->isComposite()) {
            if (selection.selections.empty())
                throw GeneratorError(selection.location,
                    "the field \"" + selection.name + "\" of type " + field->type.text()
                        + " needs a selection of sub-fields");
            // The nested class name comes from the response key through singular and upperFirst,
            // so two keys that give the same name clash in requireFreeName.
            const std::string className = upperFirst(singular(field->responseKey));
            requireFreeName(owner, className, selection.location);
            auto child = build(SetModel::Kind::field, className, owner.qualifiedName + "::" + className,
                *field->namedType, selection.selections, selection.location);
            // The field keeps a plain pointer; the owner owns the child, so the pointer lives as
            // long as the owner.
            field->set = child.get();
            owner.children.push_back(std::move(child));
        } else if (!selection.selections.empty()) {
            throw GeneratorError(selection.location,
                "the field \"" + selection.name + "\" of type " + field->type.text()
                    + " has no sub-fields to select");
        }
        // Owned by the set's list of unique pointers, so the returned pointer stays valid as more
        // fields are added.
        owner.ownFields.push_back(std::move(field));
        return owner.ownFields.back().get();
    }

    // GraphQL's rule that fields sharing a response key must be the same field with the same arguments.
    static void requireSameField(const std::string& name, const std::vector<ast::Argument>& arguments,
        const ast::TypeRef& type, const FieldModel& field)
    {
        requireSameField(name, arguments, type, field.name, field.arguments, field.type, field.responseKey,
            field.location);
    }

    // Checks name, then arguments regardless of order, then type, and throws at the first
    // difference.
    static void requireSameField(const std::string& name, const std::vector<ast::Argument>& arguments,
        const ast::TypeRef& type, const std::string& otherName,
        const std::vector<ast::Argument>& otherArguments, const ast::TypeRef& otherType,
        const std::string& key, const SourceLocation& location)
    {
        if (name != otherName)
            throw GeneratorError(location,
                "the response key \"" + key + "\" stands for both " + name + " and " + otherName
                    + "; use an alias");
        if (sortedArguments(arguments) != sortedArguments(otherArguments))
            throw GeneratorError(location,
                "the response key \"" + key + "\" is selected with different arguments; use an alias");
        if (!(type == otherType))
            throw GeneratorError(location,
                "the response key \"" + key + "\" has the types " + type.text() + " and " + otherType.text());
    }

    // One entry per item, in order: a field item becomes a field entry, a spread a fragment entry
    // named after the fragment.
    std::vector<EntryModel> entries(const std::vector<Item>& items) const
    {
        std::vector<EntryModel> result;
        for (const Item& item : items) {
            EntryModel entry;
            if (item.field) {
                entry.kind = EntryModel::Kind::field;
                entry.field = item.field;
            } else {
                entry.kind = EntryModel::Kind::fragmentSpread;
                entry.fragmentName = item.selection->name;
            }
            result.push_back(std::move(entry));
        }
        return result;
    }

    // The runtime picks fragments and type cases by "__typename", so a set that has either must select it.
    static void requireTypename(const SetModel& set, const std::vector<Item>& items,
        const std::vector<ViewItems>& views, const SourceLocation& location)
    {
        const auto isSpread = [](const Item& item) {
            return item.selection->kind == ast::Selection::Kind::fragmentSpread;
        };
        bool needsTypename = !views.empty() || std::any_of(items.begin(), items.end(), isSpread);
        for (const ViewItems& view : views)
            needsTypename = needsTypename || std::any_of(view.items.begin(), view.items.end(), isSpread);
        const bool selectsTypename = std::any_of(items.begin(), items.end(), [](const Item& item) {
            return item.field && item.field->name == "__typename" && !item.field->condition;
        });
        if (needsTypename && !selectsTypename)
            throw GeneratorError(location,
                "the selection of " + set.type->name
                    + " spreads fragments or type cases and must select __typename");
    }

    // Keeps the first field of each response key, skipping __typename; a later field with the same
    // key must be the same leaf field, which matters when the set's items and a view's items are
    // joined.
    std::vector<const FieldModel*> accessors(const std::vector<Item>& items) const
    {
        std::vector<const FieldModel*> result;
        for (const Item& item : items) {
            if (!item.field || item.field->responseKey == "__typename")
                continue;
            const auto same = std::find_if(result.begin(), result.end(),
                [&](const FieldModel* field) { return field->responseKey == item.field->responseKey; });
            if (same == result.end()) {
                result.push_back(item.field);
                continue;
            }
            if ((*same)->set || item.field->set)
                throw GeneratorError(item.field->location,
                    "\"" + item.field->responseKey
                        + "\" is selected with sub-selections both outside and inside an inline fragment; "
                          "write one selection");
            requireSameField((*same)->name, (*same)->arguments, (*same)->type, *item.field);
        }
        return result;
    }

    // One accessor per fragment name, in order of first spread; the flag is set when the fragment
    // does not cover every possible type of the set, as for a fragment on Human in a set on
    // Character whose possible types are Human and Droid.
    std::vector<FragmentAccessorModel> fragmentAccessors(
        const std::vector<Item>& items, const std::vector<std::string>& possibleTypes) const
    {
        std::vector<FragmentAccessorModel> result;
        for (const Item& item : items) {
            if (item.selection->kind != ast::Selection::Kind::fragmentSpread)
                continue;
            const std::string& name = item.selection->name;
            if (std::any_of(
                    result.begin(), result.end(), [&](const auto& f) { return f.fragmentName == name; }))
                continue;
            result.push_back({name, !includesAll(m_fragments.at(name).possibleTypes, possibleTypes)});
        }
        return result;
    }

    // The fields that apply to an object of the type, in order of first appearance: the set's own, and those
    // of every fragment that applies, through the fragments and inline fragments inside it.
    void collect(const ast::SelectionList& selections, const TypeDefinition& scope,
        const std::string& typeName, std::vector<CollectedField>& fields) const
    {
        for (const ast::Selection& selection : selections) {
            switch (selection.kind) {
            case ast::Selection::Kind::field: {
                CollectedField field {selection.responseKey(), selection.name, selection.arguments,
                    typenameType, nullptr, nullptr, selection.location};
                if (selection.name != "__typename") {
                    const FieldDefinition* definition = scope.field(selection.name);
                    if (!definition)
                        throw GeneratorError(
                            selection.location, scope.name + " has no field \"" + selection.name + "\"");
                    field.type = definition->type;
                }
                field.namedType = &m_schema.type(field.type.namedType());
                add(fields, std::move(field));
                break;
            }
            case ast::Selection::Kind::fragmentSpread: {
                const FragmentInfo& spread = m_fragments.at(selection.name);
                if (contains(spread.possibleTypes, typeName))
                    collect(spread.definition->selections, *spread.type, typeName, fields);
                break;
            }
            case ast::Selection::Kind::inlineFragment: {
                const TypeDefinition& condition =
                    selection.typeCondition ? m_schema.type(*selection.typeCondition) : scope;
                if (contains(m_schema.possibleTypes(condition), typeName))
                    collect(selection.selections, condition, typeName, fields);
                break;
            }
            }
        }
    }

    // The first field of a key wins; a later one must be the same field, or GeneratorError is
    // thrown.
    static void add(std::vector<CollectedField>& fields, CollectedField field)
    {
        for (const CollectedField& existing : fields) {
            if (existing.key == field.key) {
                requireSameField(existing.name, existing.arguments, existing.type, field.name,
                    field.arguments, field.type, field.key, field.location);
                return;
            }
        }
        fields.push_back(std::move(field));
    }

    // The memberwise initialiser (or factory) for objects of the type, when it exists: unless a fragment
    // applies and a field that applies selects sub-fields, whose nested types would then be the fragment's.
    std::optional<InitialiserModel> initialiser(
        const std::vector<Item>& items, const std::string& typeName) const
    {
        std::vector<CollectedField> fields;
        bool spreadApplies = false;
        for (const Item& item : items) {
            if (item.field) {
                // Own fields carry their FieldModel, so their parameter type is their accessor's
                // type.
                add(fields,
                    {item.field->responseKey, item.field->name, item.field->arguments, item.field->type,
                        item.field->namedType, item.field, item.field->location});
                continue;
            }
            const FragmentInfo& spread = m_fragments.at(item.selection->name);
            if (contains(spread.possibleTypes, typeName)) {
                spreadApplies = true;
                collect(spread.definition->selections, *spread.type, typeName, fields);
            }
        }
        // Counts the fragments' fields too, not only the set's own.
        const bool selectsSubFields = std::any_of(fields.begin(), fields.end(),
            [](const CollectedField& field) { return field.namedType->isComposite(); });
        if (spreadApplies && selectsSubFields)
            return std::nullopt;

        InitialiserModel initialiser {typeName, {}};
        for (const CollectedField& field : fields) {
            if (field.key == "__typename")
                continue;
            std::string type;
            // A field brought by a fragment is a leaf here, since sub-field selections with an
            // applying fragment returned earlier, so its type is built from the schema's leaf type
            // with its list and non-null wrappers.
            if (field.own) {
                type = accessorType(*field.own).spelled();
            } else {
                const std::string leaf =
                    leafCppType(*field.namedType, nullptr, TypeUsage::output, field.location);
                type = cppType(field.type, leaf);
            }
            // Checked again because fields that fragments bring never passed makeField's check.
            const std::string name = cppIdentifier(field.key);
            if (reservedSetMembers.count(name))
                throw GeneratorError(field.location,
                    "the response key \"" + field.key + "\" is a name the generated code reserves");
            initialiser.parameters.push_back({field.key, type, field.namedType, passedByValue(type)});
        }
        return initialiser;
    }

    const Schema& m_schema;
    const std::map<std::string, FragmentInfo>& m_fragments;
    const InputValueChecker& m_checker;
    // Null inside a fragment, where no variable may stand.
    VariableScope* m_scope;
};

} // namespace

// Builds a fresh builder per call; the builder keeps only references, so makeField's recursion
// reuses the same one.
std::unique_ptr<SetModel> buildSelectionSet(const SetContext& context, SetModel::Kind kind,
    const std::string& className, const std::string& qualifiedName, const TypeDefinition& type,
    const ast::SelectionList& selections, const SourceLocation& location)
{
    return SetBuilder(context).build(kind, className, qualifiedName, type, selections, location);
}

} // namespace tarnvik::codegen
