#include "Api/Models/Group.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/StoredJson.h"
#include "Api/GraphQL/Fragments/GroupFragment.h"
#include "Util/DecodingError.h"

namespace tarnvik::api {

Group Group::fromFragment(const graphql::GroupFragment& fragment)
{
    return converting(u"Group", [&] {
        return Group {.id = fragment.id(), .name = fragment.name(), .description = fragment.description()};
    });
}

QJsonObject Group::toJson() const
{
    QJsonObject object {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    storedjson::insertIfPresent(object, QStringLiteral("description"), description);
    return object;
}

Group Group::fromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonObject object = util::json::requireObject(value, codingPath);
    return Group {
        .id = util::json::requireString(object, QStringLiteral("id"), codingPath),
        .name = util::json::requireString(object, QStringLiteral("name"), codingPath),
        .description = storedjson::optionalString(object, QStringLiteral("description"), codingPath),
    };
}

size_t qHash(const Group& group, size_t seed)
{
    return hashFields(seed, group.id, group.name, group.description);
}

} // namespace tarnvik::api
