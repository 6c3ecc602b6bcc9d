/*
 * Turns a failed read of a field into the GraphQLError that names why: absent, null, or of another
 * kind.
 */
#include "Api/GraphQL/FieldCodec.h"

#include "Api/GraphQL/GraphQLError.h"

namespace tarnvik::api {

namespace fields {

void throwBrokenPrecondition(const QJsonValue& value, const QString& path, QStringView expected)
{
    if (value.isUndefined())
        throw GraphQLError::missingField(path);
    if (value.isNull())
        throw GraphQLError::nullValue(path);
    throw GraphQLError::wrongKind(path, value, expected);
}

} // namespace fields

} // namespace tarnvik::api
