/*
 * Converts a channel between the Viewer query's data, a debug text and the stored JSON object, and
 * maps the known capability raw texts to Capability and back. The raw-text table is indexed by the
 * enum value less one, because the enum starts at 1. Both fromData and fromJson keep capabilities
 * as raw texts, so hasCapability compares texts and capabilities no enum value names survive a
 * round trip through toJson and fromJson.
 */
#include "Api/Models/Channel.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/StoredJson.h"
#include "Api/Models/DebugText.h"
#include "Util/DecodingError.h"

#include <QJsonArray>

#include <array>

namespace tarnvik::api {

namespace {

// The order must follow the enum: entry i is the text of Capability(i + 1), so a new enum value
// needs its text at the matching place.
constexpr std::array<QStringView, 3> capabilityRawValues {
    u"link_only_default", u"mobile_downloads", u"series"};

} // namespace

QString rawValue(Capability capability)
{
    // Subtracting 1 maps the enum's first value, 1, to entry 0: series, value 3, reads entry 2.
    return capabilityRawValues[size_t(capability) - 1].toString();
}

std::optional<Capability> capabilityFromRawValue(QStringView text)
{
    for (size_t i = 0; i < capabilityRawValues.size(); ++i) {
        // The index is turned back into an enum value by adding 1: a match at index 1,
        // "mobile_downloads", gives Capability(2), mobileDownloads.
        if (capabilityRawValues[i] == text)
            return Capability(i + 1);
    }
    return std::nullopt;
}

Channel Channel::fromData(const graphql::ViewerQuery::Data::Channel& data)
{
    return converting(u"Channel", [&] {
        Channel channel {
            .identifier = data.databaseId(),
            .name = data.name(),
            .subdomain = data.subdomain(),
            .desc = data.description(),
            .mobileCapabilities = {},
        };
        // A null list counts as empty and null entries are skipped, so a response of ["series",
        // null] leaves just "series".
        for (const std::optional<QString>& capability :
            data.mobileCapabilities().value_or(QList<std::optional<QString>>())) {
            if (capability)
                channel.mobileCapabilities.append(*capability);
        }
        return channel;
    });
}

bool Channel::hasCapability(Capability capability) const
{
    // Compares the exact raw text, so an entry differing in letter case does not match.
    return mobileCapabilities.contains(rawValue(capability));
}

QString Channel::debugDescription() const
{
    QStringList capabilities;
    for (const QString& capability : mobileCapabilities)
        capabilities.append(quotedDebugText(capability));
    // desc is written as nil or Optional("…"), every other text quoted, and the capabilities
    // joined by a comma and a space.
    return QStringLiteral(
        "Channel(identifier: %1, name: %2, subdomain: %3, desc: %4, mobileCapabilities: [%5])")
        .arg(quotedDebugText(identifier), quotedDebugText(name), quotedDebugText(subdomain),
            optionalDebugText(desc), capabilities.join(QStringLiteral(", ")));
}

QJsonObject Channel::toJson() const
{
    QJsonObject object {
        {QStringLiteral("identifier"), identifier},
        {QStringLiteral("name"), name},
        {QStringLiteral("subdomain"), subdomain},
        {QStringLiteral("mobileCapabilities"), QJsonArray::fromStringList(mobileCapabilities)},
    };
    // An absent desc leaves the key out rather than writing a null.
    storedjson::insertIfPresent(object, QStringLiteral("desc"), desc);
    return object;
}

Channel Channel::fromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonObject object = util::json::requireObject(value, codingPath);
    // In the order the stored form has always been read: the identifier falls back on the subdomain.
    QString name = util::json::requireString(object, QStringLiteral("name"), codingPath);
    QString subdomain = util::json::requireString(object, QStringLiteral("subdomain"), codingPath);
    std::optional<QString> desc = storedjson::optionalString(object, QStringLiteral("desc"), codingPath);
    // A missing or null identifier takes the subdomain: {"name": "Acme", "subdomain": "acme"}
    // gives the identifier "acme".
    QString identifier =
        storedjson::optionalString(object, QStringLiteral("identifier"), codingPath).value_or(subdomain);
    // A missing or null list becomes empty instead of failing the decoding.
    QStringList capabilities =
        storedjson::optionalStringArray(object, QStringLiteral("mobileCapabilities"), codingPath)
            .value_or(QStringList());
    return Channel {
        .identifier = std::move(identifier),
        .name = std::move(name),
        .subdomain = std::move(subdomain),
        .desc = std::move(desc),
        .mobileCapabilities = std::move(capabilities),
    };
}

} // namespace tarnvik::api
