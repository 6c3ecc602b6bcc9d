/*
 * Tests a response's data object against an operation's compiled plan and trims it to the selected
 * entries. check() takes or compiles the ResponsePlan for the values of the include-condition
 * variables. checkObject and checkValue then walk the data and the plan together through wrappers,
 * lists and nested objects. A value is copied only where something below it had to be removed, so
 * a response that already fits is returned sharing its storage. Paths are kept as PathStep records
 * linked on the stack and become text only when an error is thrown.
 */
#include "Api/GraphQL/ResponseChecker.h"

#include "Api/GraphQL/FieldCodec.h"
#include "Api/GraphQL/GraphQLError.h"
#include "Api/GraphQL/ResponsePlan.h"
#include "Util/Guarded.h"

#include <QCborMap>
#include <QJsonArray>
#include <QVarLengthArray>

#include <algorithm>
#include <map>

namespace tarnvik::api {

namespace {

// One step of a response path, kept on the stack while the walk descends; the text is made only for
// an error.
struct PathStep {
    // The step above this one; null at the root.
    const PathStep* parent = nullptr;
    // Set for an object key and null for a list item; it points at the FieldPlan's key, which the
    // plan keeps alive during the walk.
    const QString* key = nullptr;
    // The item's index, from 0, for a list step; -1 for a key step.
    qsizetype index = -1;
};

QString pathText(const PathStep& last)
{
    // Climbs from the last step up to the root, the first step with neither key nor index, and
    // prepends each step so they end up in root-first order.
    QList<const PathStep*> steps;
    for (const PathStep* step = &last; step && (step->key || step->index >= 0); step = step->parent)
        steps.prepend(step);
    QString text;
    for (const PathStep* step : steps) {
        if (step->key) {
            // Keys are joined with dots and indices are appended in brackets: the steps user,
            // friends, 2, name give "user.friends[2].name".
            if (!text.isEmpty())
                text += u'.';
            text += *step->key;
        } else {
            text += QStringLiteral("[%1]").arg(step->index);
        }
    }
    return text;
}

std::optional<QJsonObject> checkObject(
    const QJsonObject& object, const ObjectPlan& plan, const PathStep& path);

// Checks a value against its type. Yields the value to keep in its place when it differs from the one
// given (an object with entries that no field list selects), none when the value stays as it is. Entries
// are checked in place (QJsonValueConstRef), as making a QJsonValue of each costs more than the check.
template <JsonValueRead Value>
std::optional<QJsonValue> checkValue(
    const Value& value, const OutputType& type, const ObjectPlan* object, const PathStep& path)
{
    const QJsonValue::Type kind = value.type();
    // Non-null is unwrapped before the general null test, so null throws only under non-null.
    if (type.kind() == OutputType::Kind::nonNull) {
        if (kind == QJsonValue::Null)
            throw GraphQLError::nullValue(pathText(path));
        return checkValue(value, type.inner(), object, path);
    }
    // A nullable type takes null as it is, with nothing below it to check or trim.
    if (kind == QJsonValue::Null)
        return std::nullopt;
    switch (type.kind()) {
    case OutputType::Kind::list: {
        if (kind != QJsonValue::Array)
            throw GraphQLError::wrongKind(pathText(path), value, u"a list");
        const QJsonArray items = value.toArray();
        // The array is copied only at the first item that changed, and later changes go into that
        // copy.
        std::optional<QJsonArray> changed;
        qsizetype i = 0;
        for (const QJsonValueConstRef item : items) {
            // Each item's step links to the list's own path and lives only for this iteration.
            const PathStep itemPath {&path, nullptr, i};
            if (auto checked = checkValue(item, type.inner(), object, itemPath)) {
                if (!changed)
                    changed = items;
                changed->replace(i, *checked);
            }
            ++i;
        }
        return changed ? std::optional<QJsonValue>(*changed) : std::nullopt;
    }
    case OutputType::Kind::object: {
        if (kind != QJsonValue::Object)
            throw GraphQLError::wrongKind(pathText(path), value, u"an object");
        // For object types `object` carries the plan; the same plan serves every item of a list of
        // objects.
        if (auto checked = checkObject(value.toObject(), *object, path))
            return QJsonValue(*checked);
        return std::nullopt;
    }
    case OutputType::Kind::scalar:
        switch (type.scalarKind()) {
        case ScalarKind::text:
            if (kind != QJsonValue::String)
                throw GraphQLError::wrongKind(pathText(path), value, FieldCodec<QString>::expected);
            break;
        case ScalarKind::enumeration:
            if (kind != QJsonValue::String)
                throw GraphQLError::wrongKind(pathText(path), value, u"an enumeration value (text)");
            break;
        case ScalarKind::integer:
            // Accepted only when exactInteger holds for the value, whatever its JSON kind.
            if (!exactInteger(value))
                throw GraphQLError::wrongKind(pathText(path), value, FieldCodec<qint64>::expected);
            break;
        case ScalarKind::boolean:
            if (kind != QJsonValue::Bool)
                throw GraphQLError::wrongKind(pathText(path), value, FieldCodec<bool>::expected);
            break;
        }
        return std::nullopt;
    // Unreachable, as non-null was unwrapped above.
    case OutputType::Kind::nonNull:
        break;
    }
    return std::nullopt;
}

std::optional<QJsonObject> checkObject(
    const QJsonObject& object, const ObjectPlan& plan, const PathStep& path)
{
    // Picks the fields by the object's "__typename" when the plan tells types apart.
    const FieldSelection& selection = plan.selectionFor(object);
    // One view of the entries serves every key's lookup.
    const QCborMap entries = QCborMap::fromJsonObject(object);
    // Pairs of field index and trimmed value; up to four fit without a heap allocation.
    QVarLengthArray<std::pair<std::size_t, QJsonValue>, 4> replaced;
    for (std::size_t i = 0; i < selection.fields.size(); ++i) {
        const FieldPlan& field = selection.fields[i];
        const PathStep fieldPath {&path, &field.responseKey, -1};
        // The key first compares its expected sorted position and searches only when that misses.
        const auto entry = field.key.find(object, entries);
        // A selected key that is absent fails the whole check, even when the field is nullable;
        // null must be sent explicitly.
        if (entry == object.constEnd())
            throw GraphQLError::missingField(pathText(fieldPath));
        if (auto checked = checkValue(*entry, *field.type, field.object, fieldPath))
            replaced.append({i, std::move(*checked)});
    }
    // Every selected key is present, so equal sizes mean the object holds nothing else.
    const bool holdsOnlySelectedKeys = std::size_t(object.size()) == selection.fields.size();
    // Nothing trimmed below and no extra keys: the caller keeps the object as it came.
    if (replaced.isEmpty() && holdsOnlySelectedKeys)
        return std::nullopt;
    // Changing a copy moves less than building the object anew, key by key.
    QJsonObject result = object;
    if (!holdsOnlySelectedKeys) {
        // Each key that no field selects is dropped; the search over the fields is linear for
        // every key.
        for (const QString& key : object.keys()) {
            const bool selected = std::any_of(selection.fields.begin(), selection.fields.end(),
                [&](const FieldPlan& field) { return field.responseKey == key; });
            if (!selected)
                result.remove(key);
        }
    }
    // Trimmed nested values overwrite the entries under their keys.
    for (const auto& [index, value] : replaced)
        result.insert(selection.fields[index].responseKey, value);
    return result;
}

} // namespace

// A checker's shared state: the root-list function, the sorted condition variables found once, and
// the cache of compiled plans.
struct ResponseChecker::Plans {
    Plans(FieldList (*rootFieldList)())
        : rootFieldList(rootFieldList), conditionVariables(ResponsePlan::conditionVariables(rootFieldList))
    {
    }

    FieldList (*rootFieldList)();
    // Their order fixes which character of a cache key stands for which variable.
    QStringList conditionVariables;
    // Keyed by the values of the condition variables; guarded, as any thread may check.
    mutable util::Guarded<std::map<QString, std::shared_ptr<const ResponsePlan>>> byConditions;
};

ResponseChecker::ResponseChecker(FieldList (*rootFieldList)())
    : m_plans(std::make_unique<Plans>(rootFieldList))
{
}

ResponseChecker::~ResponseChecker() = default;

std::shared_ptr<const ResponsePlan> ResponseChecker::plan(const QJsonObject& variables) const
{
    // One character per condition variable in sorted order: a=true and b=false give "10"; with no
    // condition variables every check shares the plan under the empty key.
    QString key;
    for (const QString& name : m_plans->conditionVariables) {
        const QJsonValue value = variables.value(name);
        // A missing or non-boolean condition variable fails before any plan is looked up or built.
        if (!value.isBool())
            throw GraphQLError::invalidVariable(name, value);
        key += value.toBool() ? u'1' : u'0';
    }
    // The lock is held while a missing plan compiles, so a key is never compiled twice, though
    // checks needing other keys wait as well.
    auto plans = m_plans->byConditions.lock();
    auto& plan = (*plans)[key];
    if (!plan)
        plan = std::make_shared<const ResponsePlan>(m_plans->rootFieldList, variables);
    return plan;
}

ResponseMap ResponseChecker::check(const QJsonValue& data, const std::optional<QJsonObject>& variables) const
{
    // Absent or null data is reported as missing before any test of its kind.
    if (data.isUndefined() || data.isNull())
        throw GraphQLError::missingData();
    if (!data.isObject())
        throw GraphQLError::wrongKind(QStringLiteral("data"), data, u"an object");
    // An operation without variables is checked against an empty map, which throws invalidVariable
    // if its lists have any include condition.
    const std::shared_ptr<const ResponsePlan> compiled = plan(variables.value_or(QJsonObject()));
    const QJsonObject object = data.toObject();
    // A step with neither key nor index marks the root for pathText.
    const PathStep root;
    std::optional<QJsonObject> checked = checkObject(object, compiled->root(), root);
    // Data that needed no trimming is wrapped as received, sharing its storage.
    return ResponseMap(checked ? std::move(*checked) : object);
}

} // namespace tarnvik::api
