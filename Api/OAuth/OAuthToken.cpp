/*
 * Reads and writes the OAuth token in two JSON forms: the stored camel-case object, also as
 * compact bytes, and the token endpoint's snake-case reply, which is renamed key by key and then
 * read as the stored form. Its dates derive from createdAt and expiresIn, both in whole seconds.
 */
#include "Api/OAuth/OAuthToken.h"

#include "Api/Core/JsonBytes.h"
#include "Api/GraphQL/FieldCodec.h"
#include "Util/DecodingError.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace tarnvik::api {

namespace {

qint64 requireInteger(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = util::json::require(object, key);
    // A null value is reported as valueNotFound and any other value that exactInteger refuses as
    // typeMismatch, both naming the key.
    if (const std::optional<qint64> integer = exactInteger(value))
        return *integer;
    throw util::DecodingError(
        value.isNull() ? util::DecodingErrorKind::valueNotFound : util::DecodingErrorKind::typeMismatch, key,
        QStringLiteral("expected a whole number, found %1").arg(util::json::kindOf(value)));
}

// "expires_in" becomes "expiresIn": each underscore followed by a letter becomes that letter in upper case.
QString camelCased(const QString& key)
{
    QString result;
    result.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        // An underscore before a non-letter, or at the end, is kept: "created_at" gives
        // "createdAt", while "a_1" stays "a_1".
        if (key[i] == u'_' && i + 1 < key.size() && key[i + 1].isLetter()) {
            result += key[++i].toUpper();
            continue;
        }
        result += key[i];
    }
    return result;
}

} // namespace

QDateTime OAuthToken::creationDate() const
{
    return QDateTime::fromSecsSinceEpoch(createdAt, Qt::UTC);
}

QDateTime OAuthToken::expirationDate() const
{
    // createdAt 1000 with expiresIn 7200 expires at second 8200 since the epoch.
    return QDateTime::fromSecsSinceEpoch(createdAt + expiresIn, Qt::UTC);
}

double OAuthToken::timeRemainingUntilExpiration(const QDateTime& now) const
{
    // The milliseconds are divided by 1000, so fractions of a second are kept.
    return double(now.msecsTo(expirationDate())) / 1000.0;
}

bool OAuthToken::isExpired(const QDateTime& now) const
{
    return expirationDate() < now;
}

QString OAuthToken::description() const
{
    return QStringLiteral("<OAuthToken accessToken: <redacted>, refreshToken: <redacted>, expiresIn: %1, "
                          "createdAt: %2 scope: %3, tokenType: %4>")
        .arg(expiresIn)
        .arg(createdAt)
        .arg(scope, tokenType);
}

QJsonObject OAuthToken::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("accessToken"), accessToken);
    object.insert(QStringLiteral("refreshToken"), refreshToken);
    object.insert(QStringLiteral("tokenType"), tokenType);
    object.insert(QStringLiteral("scope"), scope);
    object.insert(QStringLiteral("expiresIn"), expiresIn);
    object.insert(QStringLiteral("createdAt"), createdAt);
    return object;
}

OAuthToken OAuthToken::fromJson(const QJsonObject& object)
{
    using util::json::requireString;
    // Positional aggregate initialisation: the six readers must follow the field order
    // accessToken, refreshToken, tokenType, scope, expiresIn, createdAt.
    return {requireString(object, QStringLiteral("accessToken")),
        requireString(object, QStringLiteral("refreshToken")),
        requireString(object, QStringLiteral("tokenType")), requireString(object, QStringLiteral("scope")),
        requireInteger(object, QStringLiteral("expiresIn")),
        requireInteger(object, QStringLiteral("createdAt"))};
}

QByteArray OAuthToken::encoded() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

OAuthToken OAuthToken::decoded(const QByteArray& data)
{
    return fromJson(jsonObjectOf(data, QStringLiteral("the stored token")));
}

OAuthToken OAuthToken::fromTokenResponse(const QByteArray& body)
{
    const QJsonObject reply = jsonObjectOf(body, QStringLiteral("the token reply"));
    QJsonObject converted;
    // QJsonObject iterates its keys in sorted order, so when a reply holds both "expiresIn" and
    // "expires_in", "expires_in" comes later and its value wins; keys that fromJson does not read
    // are ignored.
    for (auto it = reply.constBegin(); it != reply.constEnd(); ++it)
        converted.insert(camelCased(it.key()), it.value());
    return fromJson(converted);
}

} // namespace tarnvik::api
