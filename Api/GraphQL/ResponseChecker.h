#pragma once

#include "Api/GraphQL/ResponseMap.h"
#include "Api/GraphQL/Selection.h"

#include <QJsonObject>
#include <QJsonValue>

#include <memory>
#include <optional>

namespace tarnvik::api {

class ResponsePlan;

// What a GraphQL client does with a response before handing it on: it tests the response's data object
// against an operation's field lists and keeps exactly the selected entries.
//
// Every selected field must be present; null stands only where the type is nullable; lists are checked
// item by item, objects through their nested field lists, scalars by kind (text, whole numbers within
// 64 bits, booleans, enumeration values as text). A fragment spread applies when the object's
// "__typename" is one of the fragment's possible types, a type case picks the variant of that type name
// (or the default), and an include condition applies its fields as its variable says. Entries that share
// a response key are one field, their nested lists checked together.
//
// Any failure throws GraphQLError naming the response path of the offending field; nothing partial is
// returned. The field lists are compiled once per checker and set of condition values; check() may be
// called from any thread.
class ResponseChecker {
public:
    explicit ResponseChecker(FieldList (*rootFieldList)());
    ~ResponseChecker();
    ResponseChecker(const ResponseChecker&) = delete;
    ResponseChecker& operator=(const ResponseChecker&) = delete;

    // `data` is the "data" member of the response; `variables` those the request was sent with.
    ResponseMap check(const QJsonValue& data, const std::optional<QJsonObject>& variables) const;

private:
    std::shared_ptr<const ResponsePlan> plan(const QJsonObject& variables) const;

    struct Plans;
    std::unique_ptr<Plans> m_plans;
};

// The typed result of an operation: its response's data object checked against the operation's field
// lists and wrapped in its Data. Throws GraphQLError.
template <typename OperationType>
typename OperationType::Data checkedData(const OperationType& operation, const QJsonValue& data)
{
    static const ResponseChecker checker(&OperationType::Data::fieldList);
    return typename OperationType::Data(checker.check(data, operation.variables()));
}

} // namespace tarnvik::api
