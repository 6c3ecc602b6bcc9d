#include "Api/GraphQL/SelectionSet.h"

namespace tarnvik::api {

SelectionSet::SelectionSet(ResponseMap responseMap) : m_responseMap(std::move(responseMap))
{
}

QString SelectionSet::typename_() const
{
    return readText(u"__typename");
}

QString SelectionSet::readText(QStringView key) const
{
    return fields::read<QString>(m_responseMap.jsonObject(), key);
}

std::optional<QString> SelectionSet::readOptionalText(QStringView key) const
{
    return fields::readOptional<QString>(m_responseMap.jsonObject(), key);
}

qint64 SelectionSet::readInteger(QStringView key) const
{
    return fields::read<qint64>(m_responseMap.jsonObject(), key);
}

std::optional<qint64> SelectionSet::readOptionalInteger(QStringView key) const
{
    return fields::readOptional<qint64>(m_responseMap.jsonObject(), key);
}

bool SelectionSet::readBoolean(QStringView key) const
{
    return fields::read<bool>(m_responseMap.jsonObject(), key);
}

std::optional<bool> SelectionSet::readOptionalBoolean(QStringView key) const
{
    return fields::readOptional<bool>(m_responseMap.jsonObject(), key);
}

ResponseMap SelectionSet::readObject(QStringView key) const
{
    return fields::read<ResponseMap>(m_responseMap.jsonObject(), key);
}

std::optional<ResponseMap> SelectionSet::readOptionalObject(QStringView key) const
{
    return fields::readOptional<ResponseMap>(m_responseMap.jsonObject(), key);
}

QString SelectionSet::readEnumerationText(QStringView key) const
{
    const QJsonValue value = m_responseMap.value(key);
    if (!value.isString())
        fields::throwBrokenPrecondition(value, key, u"an enumeration value (text)");
    return value.toString();
}

void SelectionSet::writeValue(QStringView key, const QJsonValue& value)
{
    m_responseMap.insert(key, value);
}

void SelectionSet::setTypename_(const QString& value)
{
    writeValue(u"__typename", value);
}

} // namespace tarnvik::api
