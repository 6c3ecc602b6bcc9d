/*
 * Produces log-ready copies of URLs, JSON values and header values with secrets replaced by
 * redactedText. The JSON walk recurses through arrays and objects, replaces whole values under
 * keys from a fixed list, and sends strings that start like http(s) URLs with a query through the
 * URL redaction.
 */
#include "Util/Redaction.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace tarnvik::util {

namespace {

bool isSecretKey(QStringView key)
{
    // Keys match whole and regardless of case, so "Access_Token" matches but "api_token" does not.
    static const QStringList secretKeys {
        QStringLiteral("access_token"),
        QStringLiteral("refresh_token"),
        QStringLiteral("id_token"),
        QStringLiteral("token"),
        QStringLiteral("code"),
        QStringLiteral("code_verifier"),
        QStringLiteral("client_secret"),
        QStringLiteral("password"),
        QStringLiteral("secret"),
        QStringLiteral("authorization"),
        QStringLiteral("signature"),
        QStringLiteral("accessToken"),
        QStringLiteral("refreshToken"),
        QStringLiteral("clientSecret"),
    };
    return secretKeys.contains(key, Qt::CaseInsensitive);
}

bool isUrlWithQuery(const QString& text)
{
    if (!text.startsWith(QLatin1StringView("http://")) && !text.startsWith(QLatin1StringView("https://")))
        return false;
    return QUrl(text).hasQuery();
}

} // namespace

QString redacted(const QUrl& url)
{
    QUrl copy = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    if (copy.hasQuery()) {
        QUrlQuery query(copy);
        QUrlQuery replaced;
        // Each item, duplicates included, keeps its name and place while its value is replaced,
        // whatever the name.
        for (const auto& [name, value] : query.queryItems(QUrl::FullyEncoded))
            replaced.addQueryItem(name, redactedText);
        copy.setQuery(replaced);
    }
    return copy.toString(QUrl::FullyEncoded);
}

QJsonValue redacted(const QJsonValue& value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(redacted(element));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSecretKey(it.key()) ? QJsonValue(redactedText) : redacted(it.value());
        return object;
    }
    if (value.isString() && isUrlWithQuery(value.toString()))
        return redacted(QUrl(value.toString()));
    return value;
}

QString redactedHeader(QStringView name, const QString& value)
{
    static const QStringList credentialHeaders {QStringLiteral("Authorization"),
        QStringLiteral("Proxy-Authorization"), QStringLiteral("Cookie"), QStringLiteral("Set-Cookie")};
    // Header names compare without regard to case, so "cookie" is redacted as well.
    return credentialHeaders.contains(name, Qt::CaseInsensitive) ? QString(redactedText) : value;
}

} // namespace tarnvik::util
