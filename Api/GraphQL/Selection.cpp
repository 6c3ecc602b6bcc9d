/*
 * Builds Selection values through four factories, each wrapping one alternative of the Content
 * variant and passing it to the private constructor, and picks a type case's field list by the
 * concrete type name.
 */
#include "Api/GraphQL/Selection.h"

namespace tarnvik::api {

const FieldList& Selection::TypeCase::fieldsFor(QStringView typeName) const
{
    // A linear scan in variant order: when a type name appears twice the first entry wins, and a
    // name not listed, the empty name included, falls through to defaultFields.
    for (const auto& [name, fields] : variants) {
        if (name == typeName)
            return fields;
    }
    return defaultFields;
}

Selection::Selection(Content content) : m_content(std::move(content))
{
}

Selection Selection::field(
    QString name, OutputType type, std::optional<QString> alias, std::optional<Arguments> arguments)
{
    return Selection(Field {std::move(name), std::move(alias), std::move(arguments), std::move(type)});
}

Selection Selection::fragmentSpread(
    QString fragmentName, const QStringList& (*possibleTypes)(), FieldList (*fieldList)())
{
    return Selection(FragmentSpread {std::move(fragmentName), possibleTypes, fieldList});
}

Selection Selection::typeCase(std::vector<std::pair<QString, FieldList>> variants, FieldList defaultFields)
{
    return Selection(TypeCase {std::move(variants), std::move(defaultFields)});
}

Selection Selection::includeCondition(QString variableName, ConditionKind kind, FieldList fields)
{
    return Selection(IncludeCondition {std::move(variableName), kind, std::move(fields)});
}

} // namespace tarnvik::api
