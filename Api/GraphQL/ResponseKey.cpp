/*
 * Finds a response key in a JSON object by comparing the one key at its expected sorted position
 * first, falling back to QJsonObject's search.
 */
#include "Api/GraphQL/ResponseKey.h"

namespace tarnvik::api {

ResponseKey::ResponseKey(QByteArray latin1, qsizetype expectedPosition)
    : m_latin1(std::move(latin1)), m_expectedPosition(expectedPosition), m_cborKey(text())
{
}

QJsonObject::const_iterator ResponseKey::find(const QJsonObject& map) const
{
    return find(map, QCborMap::fromJsonObject(map));
}

QJsonObject::const_iterator ResponseKey::find(const QJsonObject& map, const QCborMap& entries) const
{
    // The CBOR view holds the same keys in the same order, so the same offset points at the same
    // entry; the size test covers smaller maps.
    if (m_expectedPosition < entries.size() && (entries.constBegin() + m_expectedPosition).key() == m_cborKey)
        return map.constBegin() + m_expectedPosition;
    return map.constFind(text());
}

const ResponseKey& typenameKey()
{
    static const ResponseKey key("__typename", 0);
    return key;
}

} // namespace tarnvik::api
