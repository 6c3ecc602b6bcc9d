#pragma once

#include "Util/Error.h"

#include <QJsonValue>
#include <QString>
#include <QStringView>

namespace tarnvik::api {

enum class GraphQLErrorKind {
    missingData = 1, // the response carries no data object
    missingField, // a selected field, or a non-null entry of a map, is absent
    nullValue, // null stands where the field is non-null
    wrongKind, // a value of another kind than the field's type, such as text for an Int or 2.5 for an Int
    invalidVariable, // a variable that decides an @include or @skip condition is no boolean
};

// The one exception of the GraphQL layer: a response that does not match an operation's field lists, or
// a non-null accessor over a map that lacks its entry. path() names the offending field: a response path
// such as "channel.result.nodes[2].name", or the map's key for an accessor.
class GraphQLError : public util::KindedError<GraphQLErrorKind> {
public:
    GraphQLError(Kind kind, QString message, QString path);

    const QString& path() const noexcept { return m_path; }

    static GraphQLError missingData();
    static GraphQLError missingField(const QString& path);
    static GraphQLError nullValue(const QString& path);
    // `expected` names the kind the field needs: "text", "an integer", "an object", ...
    static GraphQLError wrongKind(const QString& path, const QJsonValue& value, QStringView expected);
    static GraphQLError invalidVariable(const QString& name, const QJsonValue& value);

private:
    QString m_path;
};

} // namespace tarnvik::api
