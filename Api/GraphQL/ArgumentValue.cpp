/*
 * Builds the four kinds of argument through named factories over one private constructor, which
 * leaves the members a kind does not use at their empty values, so equality compares every member
 * without first looking at the kind.
 */
#include "Api/GraphQL/ArgumentValue.h"

namespace tarnvik::api {

ArgumentValue::ArgumentValue(Kind kind, QString text, qint64 integer, std::shared_ptr<const Arguments> fields)
    : m_kind(kind), m_text(std::move(text)), m_integer(integer), m_fields(std::move(fields))
{
}

ArgumentValue ArgumentValue::variable(QString variableName)
{
    return ArgumentValue(Kind::variable, std::move(variableName), 0, nullptr);
}

ArgumentValue ArgumentValue::integer(qint64 value)
{
    return ArgumentValue(Kind::integer, QString(), value, nullptr);
}

ArgumentValue ArgumentValue::text(QString value)
{
    return ArgumentValue(Kind::text, std::move(value), 0, nullptr);
}

ArgumentValue ArgumentValue::object(Arguments fields)
{
    // The fields sit behind a shared pointer to a const map, so copies of the value share one
    // unchangeable map.
    return ArgumentValue(Kind::object, QString(), 0, std::make_shared<const Arguments>(std::move(fields)));
}

const Arguments& ArgumentValue::fields() const
{
    // A value that is not an object answers this empty map, so operator== compares fields alike
    // for every kind.
    static const Arguments none;
    return m_fields ? *m_fields : none;
}

bool operator==(const ArgumentValue& a, const ArgumentValue& b)
{
    return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_integer == b.m_integer
        && a.fields() == b.fields();
}

} // namespace tarnvik::api
