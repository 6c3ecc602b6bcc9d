/*
 * Reads parts of QUrls and builds the in-application action links. Query items and path segments
 * are looked up by hand in the encoded query or the decoded path. Each lookup returns nothing when
 * the part is absent or malformed. Content checks go through ContentType using only the URL's file
 * name.
 */
#include "Util/UrlExtensions.h"

#include <QRegularExpression>

namespace tarnvik::util {

std::optional<QString> queryItem(const QUrl& url, QStringView name)
{
    if (!url.hasQuery())
        return std::nullopt;
    // Parsed by hand: QUrlQuery cannot tell an item without a value from one with an empty value.
    const QString query = url.query(QUrl::FullyEncoded);
    // Only the first item with the decoded name counts: for "?a&a=1", asking for "a" gives
    // nothing.
    for (QStringView item : QStringView(query).split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QStringView itemName = equals < 0 ? item : item.left(equals);
        if (QUrl::fromPercentEncoding(itemName.toUtf8()) != name)
            continue;
        if (equals < 0)
            return std::nullopt;
        return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
    }
    return std::nullopt;
}

std::optional<QUrl> tarnvikActionUrl(const QString& action)
{
    // StrictMode makes an action containing characters a URL does not allow give an invalid URL,
    // and so nothing.
    const QUrl url(tarnvikInternalScheme + QLatin1StringView("://action/") + action, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QUrl tarnvikShowMoreUrl()
{
    return *tarnvikActionUrl(QStringLiteral("show-more"));
}

std::optional<qint64> extractId(const QUrl& url, qsizetype index)
{
    // Empty segments are skipped, so "/videos//42" and "/videos/42" both have 42 at index 1.
    const QStringList components = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (index < 0 || index >= components.size())
        return std::nullopt;
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString& component = components[index];
    // The pattern allows one sign and decimal digits only, so "-7" gives -7 and "4a" gives
    // nothing. A value too large for qint64 fails toLongLong and also gives nothing.
    if (!integer.match(component).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = component.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

bool pathMatches(const QUrl& url, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    return expression.isValid() && expression.match(url.path(QUrl::FullyDecoded)).hasMatch();
}

bool conforms(const QUrl& url, const ContentType& type)
{
    return type.isConformedToBy(ContentType::typeForFileName(url.fileName()));
}

bool isImage(const QUrl& url)
{
    return conforms(url, ContentType::image());
}

} // namespace tarnvik::util
