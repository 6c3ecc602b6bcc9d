#include "Api/GraphQL/SelectionSet.h"

namespace tarnvik::api {

SelectionSet::SelectionSet(ResponseMap responseMap) : m_responseMap(std::move(responseMap))
{
}

QString SelectionSet::typename_() const
{
    return readText(QLatin1StringView("__typename"));
}

QString SelectionSet::readText(QLatin1StringView key) const
{
    return fields::read<QString>(m_responseMap.jsonObject(), key);
}

std::optional<QString> SelectionSet::readOptionalText(QLatin1StringView key) const
{
    return fields::readOptional<QString>(m_responseMap.jsonObject(), key);
}

qint64 SelectionSet::readInteger(QLatin1StringView key) const
{
    return fields::read<qint64>(m_responseMap.jsonObject(), key);
}

std::optional<qint64> SelectionSet::readOptionalInteger(QLatin1StringView key) const
{
    return fields::readOptional<qint64>(m_responseMap.jsonObject(), key);
}

bool SelectionSet::readBoolean(QLatin1StringView key) const
{
    return fields::read<bool>(m_responseMap.jsonObject(), key);
}

std::optional<bool> SelectionSet::readOptionalBoolean(QLatin1StringView key) const
{
    return fields::readOptional<bool>(m_responseMap.jsonObject(), key);
}

ResponseMap SelectionSet::readObject(QLatin1StringView key) const
{
    return fields::read<ResponseMap>(m_responseMap.jsonObject(), key);
}

std::optional<ResponseMap> SelectionSet::readOptionalObject(QLatin1StringView key) const
{
    return fields::readOptional<ResponseMap>(m_responseMap.jsonObject(), key);
}

QString SelectionSet::readEnumerationText(QLatin1StringView key) const
{
    const QJsonObject& map = m_responseMap.jsonObject();
    if (const auto entry = map.constFind(key); entry != map.constEnd() && entry->isString())
        return entry->toString();
    fields::throwBrokenPrecondition(map.value(key), key.toString(), u"an enumeration value (text)");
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
