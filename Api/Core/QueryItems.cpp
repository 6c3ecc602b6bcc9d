#include "Api/Core/QueryItems.h"

namespace tarnvik::api {

namespace {

// A name or value inside a query: what would end the item or the query is encoded too.
QByteArray queryComponent(const QString& text)
{
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("!$'()*,;:@/?"));
}

} // namespace

QUrl appendingQueryItem(const QUrl& url, const QString& name, const std::optional<QString>& value)
{
    if (!url.isValid())
        return url;
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    if (!query.isEmpty())
        query += '&';
    query += queryComponent(name);
    if (value)
        query += '=' + queryComponent(*value);
    QUrl result = url;
    result.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return result.isValid() ? result : url;
}

} // namespace tarnvik::api
