/*
 * Checks a request's variables against the declarations parsed from the head of its GraphQL
 * document, returning the first problem found. `declaredVariables` reads the name and type pairs.
 * `valueProblem` checks one value against one type, recursing into list types. `variablesProblem`
 * first checks that every declared variable is present and fits, then that nothing undeclared was
 * sent.
 */
#include "tests/support/Service/VariableDeclarations.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

#include <cmath>

namespace tarnvik::testing {

namespace {

// The "$name: Type" pairs between the parentheses of the operation's head, by name.
QMap<QString, QString> declaredVariables(const QString& document)
{
    QMap<QString, QString> declared;
    // Only a '(' that comes before the first '{' belongs to the operation's head. In "query Q {
    // a(x: 1) }" the parenthesis belongs to a field, so nothing is declared. Without any '{',
    // `body` is -1 and the result is also empty.
    const qsizetype body = document.indexOf(u'{');
    const qsizetype open = document.indexOf(u'(');
    if (open < 0 || open > body)
        return declared;
    const qsizetype close = document.indexOf(u')', open);
    // For example, "($id: ID!, $first: Int)" gives the map {"first": "Int", "id": "ID!"}. The '$'
    // is stripped from each name, and the text after the colon is kept whole as the type.
    for (const QString& declaration : document.mid(open + 1, close - open - 1).split(u',')) {
        const qsizetype colon = declaration.indexOf(u':');
        declared.insert(declaration.left(colon).trimmed().remove(u'$'), declaration.mid(colon + 1).trimmed());
    }
    return declared;
}

bool isWholeNumber(const QJsonValue& value)
{
    // JSON numbers arrive as doubles, so 3.0 counts as a whole number and 2.5 does not.
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

// Why the value does not fit the type, or none.
std::optional<QString> valueProblem(const QJsonValue& value, QStringView type)
{
    // For "[ID!]!", the trailing '!' is removed, leaving "[ID!]". That is handled as a list, and
    // each item is then checked against "ID!".
    const bool nonNull = type.endsWith(u'!');
    if (nonNull)
        type = type.chopped(1).trimmed();
    if (value.isNull() || value.isUndefined())
        return nonNull ? std::optional(QStringLiteral("must not be null")) : std::nullopt;
    if (type.startsWith(u'[')) {
        if (!value.isArray())
            return QStringLiteral("must be a list");
        for (const QJsonValue& item : value.toArray()) {
            if (std::optional<QString> problem = valueProblem(item, type.mid(1, type.size() - 2).trimmed()))
                return QStringLiteral("has an item that ") + *problem;
        }
        return std::nullopt;
    }
    // Any type name other than the four built-in scalars is taken to be an enumeration or input
    // object and accepts text or an object.
    bool fits = value.isString() || value.isObject(); // an enumeration value or an input object
    if (type == u"ID" || type == u"String")
        fits = value.isString();
    else if (type == u"Int")
        fits = isWholeNumber(value);
    else if (type == u"Boolean")
        fits = value.isBool();
    return fits ? std::nullopt : std::optional(QStringLiteral("is not of the type ") + type.toString());
}

} // namespace

std::optional<QString> variablesProblem(const QString& document, const QJsonValue& variables)
{
    const QMap<QString, QString> declared = declaredVariables(document);
    // Absent or null variables act as an empty object, because `toObject()` of a non-object is
    // empty.
    if (!variables.isUndefined() && !variables.isObject() && !variables.isNull())
        return QStringLiteral("The variables are not an object");
    const QJsonObject sent = variables.toObject();
    // `QMap` iterates in sorted key order, so when several variables are missing, the
    // alphabetically first one is reported.
    for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
        if (!sent.contains(it.key()))
            return QStringLiteral("Variable $%1 of type %2 was not provided").arg(it.key(), it.value());
        if (std::optional<QString> problem = valueProblem(sent.value(it.key()), it.value()))
            return QStringLiteral("Variable $%1 of type %2 %3").arg(it.key(), it.value(), *problem);
    }
    // This pass runs only after every declared variable has matched, so an undeclared extra is
    // reported only when nothing else is wrong.
    for (const QString& name : sent.keys()) {
        if (!declared.contains(name))
            return QStringLiteral("Variable $%1 is not declared by the operation").arg(name);
    }
    return std::nullopt;
}

} // namespace tarnvik::testing
