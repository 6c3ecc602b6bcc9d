#include "Auth/SessionArchive.h"

#include "Util/DecodingError.h"

#include <QJsonDocument>

namespace tarnvik::auth {

QByteArray SessionArchive::encoded() const
{
    QJsonObject archive;
    archive.insert(QStringLiteral("viewer"), viewer.toJson());
    archive.insert(QStringLiteral("channel"), channel.toJson());
    return QJsonDocument(archive).toJson(QJsonDocument::Compact);
}

SessionArchive SessionArchive::decoded(const QByteArray& data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw util::DecodingError(util::DecodingErrorKind::dataCorrupted, {},
            QStringLiteral("the session archive is not JSON: %1").arg(parseError.errorString()));
    if (!document.isObject())
        throw util::DecodingError(
            util::DecodingErrorKind::typeMismatch, {}, QStringLiteral("the session archive is no JSON object"));
    const QJsonObject archive = document.object();
    return {api::Viewer::fromJson(util::json::require(archive, QStringLiteral("viewer")), QStringLiteral("viewer")),
        api::Channel::fromJson(util::json::require(archive, QStringLiteral("channel")), QStringLiteral("channel"))};
}

} // namespace tarnvik::auth
