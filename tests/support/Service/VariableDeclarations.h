#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tarnvik::testing {

// What the service says of a request's "variables" against the variables its document declares, as a
// GraphQL server coerces them: none when they match; otherwise the message of the error it answers with.
// Every declared variable must be there (a nullable one as an explicit null, which is how the client
// sends an absent value), none other may be, a non-null one must not be null, and each value must be of
// its declared kind: text for ID and String, a whole number for Int, true or false for Boolean, a list of
// such for a list type, and text or an object for an enumeration or input type.
std::optional<QString> variablesProblem(const QString& document, const QJsonValue& variables);

} // namespace tarnvik::testing
