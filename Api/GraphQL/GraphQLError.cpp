#include "Api/GraphQL/GraphQLError.h"

namespace tarnvik::api {

namespace {

QString describe(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("the number %1").arg(value.toDouble());
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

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
    return GraphQLError(Kind::wrongKind,
        QStringLiteral("The field \"%1\" holds %2 where %3 belongs")
            .arg(path, describe(value), expected.toString()),
        path);
}

GraphQLError GraphQLError::invalidVariable(const QString& name, const QJsonValue& value)
{
    return GraphQLError(Kind::invalidVariable,
        QStringLiteral("The variable \"%1\" decides whether fields are selected but holds %2, not a boolean")
            .arg(name, describe(value)),
        QString());
}

} // namespace tarnvik::api
