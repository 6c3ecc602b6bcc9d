#include "Api/Models/DirectUpload.h"

#include "Api/Core/APIError.h"
#include "Api/Core/StrictUrl.h"
#include "Util/DecodingError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tarnvik::api {

namespace {

// The header map of the JSON text, or none when it is valid JSON of another shape. Throws when the text
// is no JSON at all.
std::optional<QMap<QString, QString>> uploadHeaderMap(const QString& text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw util::DecodingError(util::DecodingErrorKind::dataCorrupted, QStringLiteral("uploadHeaders"),
            QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return std::nullopt;
    QMap<QString, QString> headers;
    const QJsonObject object = document.object();
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (!member.value().isString())
            return std::nullopt;
        headers.insert(member.key(), member.value().toString());
    }
    return headers;
}

bool isLoopbackHost(const QString& host)
{
    static const QRegularExpression ipv4Loopback(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return host == u"localhost" || host == u"::1" || ipv4Loopback.match(host).hasMatch();
}

// Where a PUT of the user's recording may go: over https, or over http to this machine (the loopback
// service that tests and local back ends run).
bool isUploadableUrl(const QUrl& url)
{
    return url.scheme() == u"https" || (url.scheme() == u"http" && isLoopbackHost(url.host()));
}

bool splitsRequest(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

bool isSafeHeaderMap(const QMap<QString, QString>& headers)
{
    for (auto header = headers.begin(); header != headers.end(); ++header) {
        if (splitsRequest(header.key()) || splitsRequest(header.value()))
            return false;
    }
    return true;
}

} // namespace

DirectUpload DirectUpload::fromData(const graphql::CreateBlobMutation::Data::InitiateDirectVideoUpload& data)
{
    const std::optional<QUrl> url = parseStrictUrl(data.uploadUrl());
    std::optional<QMap<QString, QString>> headers;
    if (const std::optional<QString> headerText = data.uploadHeaders())
        headers = uploadHeaderMap(*headerText);
    const std::optional<QString> blobId = data.uploadId();
    if (!blobId || !url || !headers)
        throw APIError::invalidResponse();
    if (!isUploadableUrl(*url) || !isSafeHeaderMap(*headers))
        throw APIError::invalidResponse();
    return DirectUpload {.blobId = *blobId, .url = *url, .headers = std::move(*headers)};
}

} // namespace tarnvik::api
