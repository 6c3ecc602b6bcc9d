#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace tarnvik::api {

// The JSON object of a GraphQL answer, whatever its HTTP status: its data object, if any, and the
// messages of its errors.
struct GraphQLResult {
    std::optional<QJsonObject> data;
    QStringList errorMessages;

    // None when the body is not a JSON object.
    static std::optional<GraphQLResult> parse(const QByteArray& body);
};

} // namespace tarnvik::api
