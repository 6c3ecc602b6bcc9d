/*
 * Implements the read and write routines that generated selection sets share over their
 * ResponseMap. Each typed getter hands the map's JSON object and the response key to fields::read
 * or fields::readOptional, which choose between a value, none and a thrown error. Enumeration text
 * is read here directly, so that its error names the expected kind. Writes go through writeValue
 * into this set's own map.
 */
#include "Api/GraphQL/SelectionSet.h"

namespace tarnvik::api {

SelectionSet::SelectionSet(ResponseMap responseMap) : m_responseMap(std::move(responseMap))
{
}

QString SelectionSet::typename_() const
{
    return readText(typenameKey());
}

QString SelectionSet::readText(const ResponseKey& key) const
{
    return fields::read<QString>(m_responseMap.jsonObject(), key);
}

std::optional<QString> SelectionSet::readOptionalText(const ResponseKey& key) const
{
    return fields::readOptional<QString>(m_responseMap.jsonObject(), key);
}

qint64 SelectionSet::readInteger(const ResponseKey& key) const
{
    return fields::read<qint64>(m_responseMap.jsonObject(), key);
}

std::optional<qint64> SelectionSet::readOptionalInteger(const ResponseKey& key) const
{
    return fields::readOptional<qint64>(m_responseMap.jsonObject(), key);
}

bool SelectionSet::readBoolean(const ResponseKey& key) const
{
    return fields::read<bool>(m_responseMap.jsonObject(), key);
}

std::optional<bool> SelectionSet::readOptionalBoolean(const ResponseKey& key) const
{
    return fields::readOptional<bool>(m_responseMap.jsonObject(), key);
}

ResponseMap SelectionSet::readObject(const ResponseKey& key) const
{
    return fields::read<ResponseMap>(m_responseMap.jsonObject(), key);
}

std::optional<ResponseMap> SelectionSet::readOptionalObject(const ResponseKey& key) const
{
    return fields::readOptional<ResponseMap>(m_responseMap.jsonObject(), key);
}

QString SelectionSet::readEnumerationText(const ResponseKey& key) const
{
    const QJsonObject& map = m_responseMap.jsonObject();
    // key.find looks the entry up by response key; an absent entry reaches the thrower as
    // Undefined, which keeps it apart from a present null or a value that is not a string.
    const auto entry = key.find(map);
    if (entry != map.constEnd() && entry->isString())
        return entry->toString();
    fields::throwBrokenPrecondition(
        entry != map.constEnd() ? QJsonValue(*entry) : QJsonValue(QJsonValue::Undefined), key.toString(),
        u"an enumeration value (text)");
}

void SelectionSet::writeValue(QStringView key, const QJsonValue& value)
{
    m_responseMap.insert(key, value);
}

void SelectionSet::setTypename_(const QString& value)
{
    // Stored as a plain JSON string, so a later typename_ read finds text under the key.
    writeValue(u"__typename", value);
}

} // namespace tarnvik::api
