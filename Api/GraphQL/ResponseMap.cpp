/*
 * Wraps a QJsonObject, taking it over by swap and merging other maps into it entry by entry.
 */
#include "Api/GraphQL/ResponseMap.h"

namespace tarnvik::api {

ResponseMap::ResponseMap(QJsonObject object)
{
    m_object.swap(object);
}

ResponseMap ResponseMap::withTypename(QStringView typeName)
{
    ResponseMap map;
    map.insert(u"__typename", typeName.toString());
    return map;
}

void ResponseMap::merge(const ResponseMap& other)
{
    // Merging into an empty map shares the other's storage instead of inserting each entry.
    if (m_object.isEmpty()) {
        m_object = other.m_object;
        return;
    }
    for (auto entry = other.m_object.begin(); entry != other.m_object.end(); ++entry)
        m_object.insert(entry.key(), entry.value());
}

} // namespace tarnvik::api
