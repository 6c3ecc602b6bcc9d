/*
 * Turns a response body into a GraphQLResult. The body must be a single JSON object; from it the
 * data object and each error's message are read, and anything missing is left empty.
 */
#include "Api/Client/GraphQLResult.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tarnvik::api {

std::optional<GraphQLResult> GraphQLResult::parse(const QByteArray& body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject answer = document.object();
    GraphQLResult result;
    // A data value that is null or not an object leaves data empty instead of failing the parse.
    if (const QJsonValue data = answer.value(QStringLiteral("data")); data.isObject())
        result.data = data.toObject();
    // An absent errors key reads as an empty array. An error with no string message adds an empty
    // string.
    for (const QJsonValue& error : answer.value(QStringLiteral("errors")).toArray())
        result.errorMessages.append(error.toObject().value(QStringLiteral("message")).toString());
    return result;
}

} // namespace tarnvik::api
