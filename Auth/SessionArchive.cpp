/*
 * Turns a session's viewer and channel into compact JSON and back; the token is never part of it.
 */
#include "Auth/SessionArchive.h"

#include "Api/Core/JsonBytes.h"
#include "Util/DecodingError.h"

#include <QJsonDocument>

namespace tarnvik::auth {

QByteArray SessionArchive::encoded() const
{
    QJsonObject archive;
    archive.insert(QStringLiteral("viewer"), viewer.toJson());
    archive.insert(QStringLiteral("channel"), channel.toJson());
    // QJsonObject keeps its keys sorted, so the bytes always come out as {"channel":…,"viewer":…},
    // whatever the insertion order.
    return QJsonDocument(archive).toJson(QJsonDocument::Compact);
}

SessionArchive SessionArchive::decoded(const QByteArray& data)
{
    // Both keys are read by name, so their order in the stored data does not matter.
    const QJsonObject archive = api::jsonObjectOf(data, QStringLiteral("the session archive"));
    return {api::Viewer::fromJson(
                util::json::require(archive, QStringLiteral("viewer")), QStringLiteral("viewer")),
        api::Channel::fromJson(
            util::json::require(archive, QStringLiteral("channel")), QStringLiteral("channel"))};
}

} // namespace tarnvik::auth
