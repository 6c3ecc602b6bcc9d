/*
 * Compiles an operation's field lists into plans ahead of checking. objectPlan collects the type
 * names that fragments and type cases tell apart, builds one selection for every other type, and
 * keeps a typed selection only when it differs from that one. collect does GraphQL's field
 * collection, merging entries by response key and deciding include conditions from the stored
 * variables. Plans and selections live in deques, so pointers to them stay valid as more are
 * added, and plans are kept by their list of field lists, so the same lists always yield the same
 * plan.
 */
#include "Api/GraphQL/ResponsePlan.h"

#include "Api/GraphQL/GraphQLError.h"

#include <algorithm>

namespace tarnvik::api {

namespace {

const OutputType& leafType(const OutputType& type)
{
    // Strips every non-null and list wrapper: [User!]! yields User.
    return type.kind() == OutputType::Kind::nonNull || type.kind() == OutputType::Kind::list
        ? leafType(type.inner())
        : type;
}

bool sameFields(const FieldSelection& a, const FieldSelection& b)
{
    if (a.fields.size() != b.fields.size())
        return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const FieldPlan& x = a.fields[i];
        const FieldPlan& y = b.fields[i];
        // Types and nested plans compare by address, which matches only when both selections took
        // the entry from the same list.
        if (x.responseKey != y.responseKey || x.type != y.type || x.object != y.object)
            return false;
    }
    return true;
}

void addConditionVariables(
    const FieldList& list, std::set<QString>& names, std::set<FieldList (*)()>& visitedFragments)
{
    for (const Selection& selection : list) {
        if (const auto* field = selection.asField()) {
            const OutputType& leaf = leafType(field->type);
            if (leaf.kind() == OutputType::Kind::object)
                addConditionVariables(leaf.fields(), names, visitedFragments);
        } else if (const auto* spread = selection.asFragmentSpread()) {
            // Each fragment is walked once, however many spreads reach it, and even when a spread
            // reaches its own fragment again.
            if (visitedFragments.insert(spread->fieldList).second)
                addConditionVariables(spread->fieldList(), names, visitedFragments);
        } else if (const auto* typeCase = selection.asTypeCase()) {
            for (const auto& variant : typeCase->variants)
                addConditionVariables(variant.second, names, visitedFragments);
            addConditionVariables(typeCase->defaultFields, names, visitedFragments);
        } else if (const auto* condition = selection.asIncludeCondition()) {
            // Names are gathered even inside a condition, as nested conditions are decided
            // independently.
            names.insert(condition->variableName);
            addConditionVariables(condition->fields, names, visitedFragments);
        }
    }
}

} // namespace

const FieldSelection& ObjectPlan::selectionFor(const QJsonObject& object) const
{
    // Without typed selections, "__typename" is not even looked up.
    if (!byTypename.empty()) {
        const auto typeName = typenameKey().find(object);
        // An absent or non-text "__typename" falls to the selection for other types.
        if (typeName != object.constEnd() && typeName->isString()) {
            const QString name = typeName->toString();
            // A linear scan, as byTypename holds only the types whose fields differ.
            for (const auto& [candidate, selection] : byTypename) {
                if (candidate == name)
                    return *selection;
            }
        }
    }
    return *otherTypes;
}

ResponsePlan::ResponsePlan(FieldList (*rootFieldList)(), const QJsonObject& variables)
    : m_variables(variables), m_rootFields(rootFieldList())
{
    m_root = objectPlan({&m_rootFields});
}

QStringList ResponsePlan::conditionVariables(FieldList (*rootFieldList)())
{
    std::set<QString> names;
    std::set<FieldList (*)()> visitedFragments;
    addConditionVariables(rootFieldList(), names, visitedFragments);
    // The set leaves the names sorted and each one once.
    return QStringList(names.begin(), names.end());
}

const FieldList& ResponsePlan::fragmentList(const Selection::FragmentSpread& spread)
{
    // Each fragment's list is made once per plan and owned here, so pointers into it stay valid
    // while the plan lives.
    auto& list = m_fragmentLists[spread.fieldList];
    if (!list)
        list = std::make_unique<const FieldList>(spread.fieldList());
    return *list;
}

const ObjectPlan* ResponsePlan::objectPlan(const std::vector<const FieldList*>& lists)
{
    if (const auto found = m_objectsByLists.find(lists); found != m_objectsByLists.end())
        return found->second;
    std::set<QString> typeNames;
    for (const FieldList* list : lists)
        addTypeNames(*list, typeNames);
    ObjectPlan& plan = m_objects.emplace_back();
    // Registered before its selections are built, so a nested field reaching the same lists gets
    // this plan instead of recursing.
    m_objectsByLists.emplace(lists, &plan);
    // For other types no fragment applies and each type case gives its default fields.
    plan.otherTypes = selection(lists, nullptr);
    for (const QString& typeName : typeNames) {
        const FieldSelection* typed = selection(lists, &typeName);
        // A type whose fields equal the other types' adds no entry; its unused selection stays in
        // m_selections.
        if (!sameFields(*typed, *plan.otherTypes))
            plan.byTypename.emplace_back(typeName, typed);
    }
    return &plan;
}

const FieldSelection* ResponsePlan::selection(
    const std::vector<const FieldList*>& lists, const QString* typeName)
{
    std::vector<CollectedField> fields;
    for (const FieldList* list : lists)
        collect(*list, typeName, fields);
    FieldSelection& result = m_selections.emplace_back();
    result.fields.reserve(fields.size());
    for (const CollectedField& field : fields) {
        // Where the key stands in an object that holds exactly these keys: QJsonObject sorts them.
        const auto position = std::count_if(fields.begin(), fields.end(),
            [&](const CollectedField& other) { return other.responseKey < field.responseKey; });
        result.fields.push_back({field.responseKey, ResponseKey(field.responseKey.toLatin1(), position),
            field.type, field.nestedLists.empty() ? nullptr : objectPlan(field.nestedLists)});
    }
    return &result;
}

// GraphQL's field collection for one object: `typeName` null stands for a type that no type case names
// and no fragment applies to.
void ResponsePlan::collect(
    const FieldList& list, const QString* typeName, std::vector<CollectedField>& fields)
{
    for (const Selection& entry : list) {
        if (const auto* field = entry.asField()) {
            const QString& key = field->responseKey();
            // A linear search keeps first-appearance order; a repeated key keeps its first entry's
            // type and only adds its nested list.
            auto same = std::find_if(
                fields.begin(), fields.end(), [&](const CollectedField& f) { return f.responseKey == key; });
            if (same == fields.end()) {
                fields.push_back({key, &field->type, {}});
                same = fields.end() - 1;
            }
            const OutputType& leaf = leafType(field->type);
            if (leaf.kind() == OutputType::Kind::object)
                same->nestedLists.push_back(&leaf.fields());
        } else if (const auto* spread = entry.asFragmentSpread()) {
            // A fragment applies only to a named type among its possible types; for every other
            // type it adds nothing.
            if (typeName && spread->possibleTypes().contains(*typeName))
                collect(fragmentList(*spread), typeName, fields);
        } else if (const auto* typeCase = entry.asTypeCase()) {
            // Without a type name, only the default fields of a type case apply.
            collect(typeName ? typeCase->fieldsFor(*typeName) : typeCase->defaultFields, typeName, fields);
        } else if (const auto* condition = entry.asIncludeCondition()) {
            // Throws GraphQLError when the deciding variable is no boolean.
            if (conditionHolds(*condition))
                collect(condition->fields, typeName, fields);
        }
    }
}

// Every type name that a type case or a fragment at this level tells apart.
void ResponsePlan::addTypeNames(const FieldList& list, std::set<QString>& typeNames)
{
    for (const Selection& entry : list) {
        if (const auto* spread = entry.asFragmentSpread()) {
            const QStringList& possibleTypes = spread->possibleTypes();
            typeNames.insert(possibleTypes.begin(), possibleTypes.end());
            // Names inside fragments count too, as their own spreads and type cases split the same
            // object.
            addTypeNames(fragmentList(*spread), typeNames);
        } else if (const auto* typeCase = entry.asTypeCase()) {
            for (const auto& [name, fields] : typeCase->variants) {
                typeNames.insert(name);
                addTypeNames(fields, typeNames);
            }
            addTypeNames(typeCase->defaultFields, typeNames);
        } else if (const auto* condition = entry.asIncludeCondition()) {
            addTypeNames(condition->fields, typeNames);
        }
    }
}

bool ResponsePlan::conditionHolds(const Selection::IncludeCondition& condition) const
{
    const QJsonValue value = m_variables.value(condition.variableName);
    if (!value.isBool())
        throw GraphQLError::invalidVariable(condition.variableName, value);
    // Inverted flips the outcome: false with an inverted condition includes the fields.
    return value.toBool() != condition.inverted();
}

} // namespace tarnvik::api
