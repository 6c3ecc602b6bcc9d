/*
 * Builds what an operation sends and logs: the POST body from the subclass's document, name and
 * variables, one document joined from a definition and its fragments, and a debug line from its
 * description.
 */
#include "Api/GraphQL/Operation.h"

namespace tarnvik::api {

QJsonObject Operation::requestBody() const
{
    QJsonObject body {
        {QStringLiteral("query"), requestDocument()},
        {QStringLiteral("operationName"), operationName()},
    };
    if (const std::optional<QJsonObject> variableMap = variables())
        body.insert(QStringLiteral("variables"), *variableMap);
    return body;
}

QString Operation::assembleDocument(
    const QString& definition, std::initializer_list<QString> fragmentDefinitions)
{
    // Sizes the text once: the definition plus a line feed and the text of each fragment, e.g. 100
    // characters with fragments of 40 and 30 gives 172.
    qsizetype length = definition.size();
    for (const QString& fragment : fragmentDefinitions)
        length += 1 + fragment.size();
    QString document;
    document.reserve(length);
    document += definition;
    for (const QString& fragment : fragmentDefinitions) {
        document += u'\n';
        document += fragment;
    }
    return document;
}

QDebug operator<<(QDebug debug, const Operation& operation)
{
    // The saver restores the stream's quoting on return, so noquote() covers only this output.
    QDebugStateSaver saver(debug);
    debug.noquote() << operation.debugDescription();
    return debug;
}

} // namespace tarnvik::api
