#pragma once

#include "Api/GraphQL/ResponseKey.h"
#include "Api/GraphQL/Selection.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace tarnvik::api {

struct ObjectPlan;

// One field to check in an object: its response key, its output type, and for an object type (also
// inside lists) the plan of the nested objects.
struct FieldPlan {
    QString responseKey;
    // The same key as it is looked up, at its position among the selection's keys.
    ResponseKey key;
    const OutputType* type = nullptr;
    const ObjectPlan* object = nullptr;
};

// The fields that apply to one object, each response key once: the set's own, those of its matching type
// case and of every fragment that applies, in order of first appearance.
struct FieldSelection {
    std::vector<FieldPlan> fields;
};

// What to check in the objects at one place of a response. Which entries apply can depend on the
// object's "__typename"; the plan holds one selection per type name that makes a difference, and one
// for every other type.
struct ObjectPlan {
    std::vector<std::pair<QString, const FieldSelection*>> byTypename;
    const FieldSelection* otherTypes = nullptr;

    const FieldSelection& selectionFor(const QJsonObject& object) const;
};

// A root field list compiled once into plans, GraphQL's field collection done ahead of time: entries
// that share a response key, from the set itself, its type cases and its fragments, are merged and their
// nested lists checked together. Include conditions are decided by the variables given.
class ResponsePlan {
public:
    // Throws GraphQLError when a variable that decides a condition is no boolean.
    ResponsePlan(FieldList (*rootFieldList)(), const QJsonObject& variables);
    ResponsePlan(const ResponsePlan&) = delete;
    ResponsePlan& operator=(const ResponsePlan&) = delete;

    const ObjectPlan& root() const { return *m_root; }

    // The variables of the include conditions anywhere below the root list, sorted.
    static QStringList conditionVariables(FieldList (*rootFieldList)());

private:
    struct CollectedField {
        QString responseKey;
        const OutputType* type = nullptr;
        std::vector<const FieldList*> nestedLists;
    };

    const FieldList& fragmentList(const Selection::FragmentSpread& spread);
    const ObjectPlan* objectPlan(const std::vector<const FieldList*>& lists);
    const FieldSelection* selection(const std::vector<const FieldList*>& lists, const QString* typeName);
    void collect(const FieldList& list, const QString* typeName, std::vector<CollectedField>& fields);
    void addTypeNames(const FieldList& list, std::set<QString>& typeNames);
    bool conditionHolds(const Selection::IncludeCondition& condition) const;

    QJsonObject m_variables;
    FieldList m_rootFields;
    std::map<FieldList (*)(), std::unique_ptr<const FieldList>> m_fragmentLists;
    std::deque<ObjectPlan> m_objects;
    std::deque<FieldSelection> m_selections;
    std::map<std::vector<const FieldList*>, const ObjectPlan*> m_objectsByLists;
    const ObjectPlan* m_root = nullptr;
};

} // namespace tarnvik::api
