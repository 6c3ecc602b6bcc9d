#pragma once

#include "Api/GraphQL/Queries/ViewerQuery.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnvik::api {

// The capabilities of a channel that the program knows, by their raw texts.
enum class Capability {
    linkOnlyDefault = 1, // "link_only_default"
    mobileDownloads, // "mobile_downloads"
    series, // "series"
};

QString rawValue(Capability capability);
// The capability whose raw text this is exactly (letter case counts); none for any other text.
std::optional<Capability> capabilityFromRawValue(QStringView text);

// The channel the signed-in user and the token belong to. The session keeps it and stores its JSON form
// in the session archive. No equality: it is an aggregate the session only holds.
struct Channel {
    QString identifier; // the channel's database identifier
    QString name;
    QString subdomain; // in front of the stage's host, the channel's web address
    std::optional<QString> desc;
    QStringList mobileCapabilities; // raw texts, in response order, also those no Capability names

    // From the Viewer query's channel: "databaseId" is the identifier, null capabilities are dropped.
    static Channel fromData(const graphql::ViewerQuery::Data::Channel& data);

    // Whether the channel has the capability switched on: its raw text is in mobileCapabilities.
    bool hasCapability(Capability capability) const;

    // {"identifier", "name", "subdomain", "desc", "mobileCapabilities"}; "desc" only when present,
    // "mobileCapabilities" always.
    QJsonObject toJson() const;

    // "Channel(identifier: \"17\", name: \"Acme\", subdomain: \"acme\", desc: nil,
    // mobileCapabilities: [\"series\"])".
    QString debugDescription() const;
    // "name" and "subdomain" are required; "identifier" missing or null is the subdomain,
    // "mobileCapabilities" missing or null is empty. Throws util::DecodingError.
    static Channel fromJson(const QJsonValue& value, const QString& codingPath = {});
};

} // namespace tarnvik::api
