/*
 * Builds each kind of GraphQL error with its message; the path is filled for field errors and left
 * empty for missing data and for variables, which name no response field.
 */
#include "Api/GraphQL/GraphQLError.h"

#include "Util/DecodingError.h"

namespace tarnvik::api {

GraphQLError::GraphQLError(Kind kind, QString message, QString path)
    : KindedError(kind, std::move(message)), m_path(std::move(path))
{
}

GraphQLError GraphQLError::missingData()
{
    return GraphQLError(Kind::missingData, QStringLiteral("The response carries no data"), QString());
}

GraphQLError GraphQLError::missingField(const QString& path)
{
    return GraphQLError(Kind::missingField, QStringLiteral("The field \"%1\" is missing").arg(path), path);
}

GraphQLError GraphQLError::nullValue(const QString& path)
{
    return GraphQLError(Kind::nullValue, QStringLiteral("The non-null field \"%1\" is null").arg(path), path);
}

GraphQLError GraphQLError::wrongKind(const QString& path, const QJsonValue& value, QStringView expected)
{
    // expected comes from the field's codec, so a text where an Int belongs reads as holding text
    // where "an integer" belongs.
    return GraphQLError(Kind::wrongKind,
        QStringLiteral("The field \"%1\" holds %2 where %3 belongs")
            .arg(path, util::json::kindOf(value), expected.toString()),
        path);
}

GraphQLError GraphQLError::invalidVariable(const QString& name, const QJsonValue& value)
{
    // The variable's name appears in the message only; a variable has no response path, so path
    // stays empty.
    return GraphQLError(Kind::invalidVariable,
        QStringLiteral("The variable \"%1\" decides whether fields are selected but holds %2, not a boolean")
            .arg(name, util::json::kindOf(value)),
        QString());
}

} // namespace tarnvik::api
