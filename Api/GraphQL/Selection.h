#pragma once

#include "Api/GraphQL/ArgumentValue.h"
#include "Api/GraphQL/OutputType.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tarnvik::api {

// @include applies its fields when the variable is true, @skip when it is false.
enum class ConditionKind { include = 1, skip };

// One entry of a selection set's field list: what the GraphQL client reads to check a response.
class Selection {
public:
    struct Field {
        QString name; // the schema's field
        std::optional<QString> alias; // the response key, when the document gives one
        std::optional<Arguments> arguments;
        OutputType type;

        const QString& responseKey() const { return alias ? *alias : name; }
        friend bool operator==(const Field&, const Field&) = default;
    };

    // A spread fragment, read through its structure's static members.
    struct FragmentSpread {
        QString fragmentName;
        const QStringList& (*possibleTypes)();
        FieldList (*fieldList)();
        friend bool operator==(const FragmentSpread&, const FragmentSpread&) = default;
    };

    // The entries of an abstract set with inline fragments: one list per concrete type that has an inline
    // fragment, and the list for every other type.
    struct TypeCase {
        std::vector<std::pair<QString, FieldList>> variants;
        FieldList defaultFields;

        // The variant of the type name, or the default.
        const FieldList& fieldsFor(QStringView typeName) const;
        friend bool operator==(const TypeCase&, const TypeCase&) = default;
    };

    struct IncludeCondition {
        QString variableName;
        ConditionKind kind;
        FieldList fields;

        bool inverted() const { return kind == ConditionKind::skip; }
        friend bool operator==(const IncludeCondition&, const IncludeCondition&) = default;
    };

    using Content = std::variant<Field, FragmentSpread, TypeCase, IncludeCondition>;

    static Selection field(QString name, OutputType type, std::optional<QString> alias = std::nullopt,
        std::optional<Arguments> arguments = std::nullopt);
    static Selection fragmentSpread(
        QString fragmentName, const QStringList& (*possibleTypes)(), FieldList (*fieldList)());
    static Selection typeCase(std::vector<std::pair<QString, FieldList>> variants, FieldList defaultFields);
    static Selection includeCondition(QString variableName, ConditionKind kind, FieldList fields);

    const Content& content() const { return m_content; }
    const Field* asField() const { return std::get_if<Field>(&m_content); }
    const FragmentSpread* asFragmentSpread() const { return std::get_if<FragmentSpread>(&m_content); }
    const TypeCase* asTypeCase() const { return std::get_if<TypeCase>(&m_content); }
    const IncludeCondition* asIncludeCondition() const { return std::get_if<IncludeCondition>(&m_content); }

    friend bool operator==(const Selection& a, const Selection& b) { return a.m_content == b.m_content; }

private:
    explicit Selection(Content content);

    Content m_content;
};

} // namespace tarnvik::api
