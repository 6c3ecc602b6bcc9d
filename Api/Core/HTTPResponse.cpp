/*
 * Answers questions about one HTTP response: the canonical spelling of a header name, whether a
 * 401 means an expired token, the body as UTF-8 text, a JSON error message, and a log description
 * with credentials redacted. The header lookups here find a field only when its name is stored in
 * canonical form.
 */
#include "Api/Core/HTTPResponse.h"

#include "Util/Redaction.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace tarnvik::api {

QString HTTPResponse::canonicalHeaderName(QStringView name)
{
    // Lower-cases the whole name first, then upper-cases the first letter and each letter after a
    // dash. "content-TYPE" becomes "content-type" and then "Content-Type".
    QString canonical = name.toString().toLower();
    bool wordStart = true;
    for (QChar& character : canonical) {
        if (wordStart)
            character = character.toUpper();
        wordStart = character == u'-';
    }
    return canonical;
}

bool HTTPResponse::isTokenExpired() const
{
    // The field is searched for error="invalid_token" as a substring, so other parameters may sit
    // around it. A 401 without that field counts as not expired.
    return statusCode == 401 && !headers.isEmpty()
        && headers.value(QStringLiteral("Www-Authenticate"))
               .contains(QLatin1StringView(R"(error="invalid_token")"));
}

std::optional<QString> HTTPResponse::bodyAsString() const
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(body);
    // Any invalid UTF-8 sequence gives none for the whole body, never a partly decoded string.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> HTTPResponse::errorMessage() const
{
    if (!headers.value(QStringLiteral("Content-Type")).contains(QLatin1StringView("application/json")))
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Malformed JSON, a document that is no object, and a message that is missing or not a string
    // all give none.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue message = document.object().value(QStringLiteral("message"));
    if (!message.isString())
        return std::nullopt;
    return message.toString();
}

QString HTTPResponse::description() const
{
    QStringList fields;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        fields.append(it.key() + QStringLiteral(": ") + util::redactedHeader(it.key(), it.value()));
    return QStringLiteral("<HTTPResponse statusCode: %1, headers: [%2]>")
        .arg(statusCode)
        .arg(fields.join(u", "));
}

} // namespace tarnvik::api
