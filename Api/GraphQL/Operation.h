#pragma once

#include "Api/GraphQL/FieldCodec.h"

#include <QDebug>
#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <optional>

namespace tarnvik::api {

enum class OperationType { query = 1, mutation };

// The interface of the generated operation classes: what a GraphQL client reads to send one request.
// Each class also nests `Data`, the selection set of the response's data object, and holds its variables
// as public members, named as the document names them.
class Operation {
public:
    virtual ~Operation() = default;

    virtual OperationType operationType() const = 0;
    // The operation's document, byte for byte as its .graphql file holds it.
    virtual QString definition() const = 0;
    virtual QString operationName() const = 0;
    // The definition followed, each after a line feed, by the text of every fragment it reaches, in the
    // order a depth-first walk of the document first meets them.
    virtual QString requestDocument() const = 0;
    // One entry per variable, an optional one that is none as an explicit null; none (not an empty map)
    // for an operation without variables. Read from the variables' current values.
    virtual std::optional<QJsonObject> variables() const = 0;
    // "Api.<ClassName>", as the log names the operation.
    virtual QString debugDescription() const = 0;
    // The name under which the service could keep the document so that a request names it instead of
    // sending it: none for every operation, since every request carries the whole document.
    std::optional<QString> persistedQueryIdentifier() const { return std::nullopt; }

    // The body of the POST: {"query": requestDocument, "operationName": ..., "variables": ...}, without
    // "variables" for an operation that has none. Every request carries the whole document.
    QJsonObject requestBody() const;

protected:
    Operation() = default;
    Operation(const Operation&) = default;
    Operation(Operation&&) = default;
    Operation& operator=(const Operation&) = default;
    Operation& operator=(Operation&&) = default;

    static QString assembleDocument(
        const QString& definition, std::initializer_list<QString> fragmentDefinitions);
};

QDebug operator<<(QDebug debug, const Operation& operation);

} // namespace tarnvik::api
