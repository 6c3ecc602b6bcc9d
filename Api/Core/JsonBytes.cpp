/*
 * Parses bytes as JSON and returns the top-level object. A parse failure becomes dataCorrupted
 * with the parser's message, and any other top-level value becomes typeMismatch; both errors carry
 * an empty path.
 */
#include "Api/Core/JsonBytes.h"

#include "Util/DecodingError.h"

#include <QJsonDocument>

namespace tarnvik::api {

QJsonObject jsonObjectOf(const QByteArray& bytes, const QString& what)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw util::DecodingError(util::DecodingErrorKind::dataCorrupted, {},
            QStringLiteral("%1 is not JSON: %2").arg(what, parseError.errorString()));
    if (!document.isObject())
        throw util::DecodingError(
            util::DecodingErrorKind::typeMismatch, {}, QStringLiteral("%1 is no JSON object").arg(what));
    return document.object();
}

} // namespace tarnvik::api
