#include "Api/GraphQL/FieldCodec.h"

#include "Api/GraphQL/GraphQLError.h"

namespace tarnvik::api {

std::optional<qint64> exactInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers its default for a fraction or a number out of range; two defaults tell that
    // apart from a stored value equal to one of them.
    const qint64 integer = value.toInteger(0);
    if (integer != 0 || value.toInteger(1) == 0)
        return integer;
    return std::nullopt;
}

namespace fields {

void throwBrokenPrecondition(const QJsonValue& value, QStringView key, QStringView expected)
{
    const QString path = key.toString();
    if (value.isUndefined())
        throw GraphQLError::missingField(path);
    if (value.isNull())
        throw GraphQLError::nullValue(path);
    throw GraphQLError::wrongKind(path, value, expected);
}

} // namespace fields

} // namespace tarnvik::api
